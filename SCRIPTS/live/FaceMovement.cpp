#include "SCRIPTS/live/FaceMovement.h"

#include "SCRIPTS/menus/MenuScreen.h"
#include "SCRIPTS/live/StepToward.h"
#include "SCRIPTS/title/TitleMenu.h"

void FaceMovement::describe(plat::ClassBuilder<FaceMovement>& c) {
  c.field("ray", &FaceMovement::ray)
      .field("dst", &FaceMovement::dst)
      .field("amount", &FaceMovement::amount)
      .field("floater", &FaceMovement::floater)
      .field("onClick", &FaceMovement::onClick)
      .field("clickSound", &FaceMovement::clickSound);
  c.message("Menu", &FaceMovement::Menu).message("follow", &FaceMovement::follow);
}

void FaceMovement::start() {}

void FaceMovement::playClick() { menuscreen::click(object(), clickSound); }

void FaceMovement::update() {
  plat::Engine& e = engine();
  Hit2D& hit = classWide(e).hit2d;
  int pressed = 0;  // this screen keeps no press flag of its own
  menuscreen::Pointer p(e, hit.collider, ray, pressed, onClick);
  // Over nothing the target point is told to head for the origin.
  hit.point = p.hit() ? plat::Vec3{ray.x, ray.y, 0} : plat::Vec3{};

  if (p.back()) {
    startRoutine(Menu());
    playClick();
  }
  if (p.released()) {
    e.log(p.hit()->name());
    p.startThenClick("Back", *this, &FaceMovement::Menu);
    // Nothing in the game answers the share requests; a sharing service would.
    if (p.tapped("Twitter")) {
      playClick();
      e.sendMessage(p.hit(), "twitterCall");
    }
    if (p.tapped("Facebook")) {
      playClick();
      e.sendMessage(p.hit(), "facebookCall");
    }
    p.startThenClick("Follow", *this, &FaceMovement::follow);
  }

  // The face drifts after the target point at one unit a second, on a short leash.
  plat::Object& self = object();
  plat::Vec3 pos = self.position();
  if (plat::Object* target = floater.get()) pos = live::stepToward(pos, target->position(), e.deltaTime() * 1.0f);
  pos = live::keepWithin(pos, {}, amount, dst);
  self.setPosition(pos);
}

plat::Routine FaceMovement::Menu() {
  // In front of the face parts, unlike the other screens, which place it at the origin.
  engine().instantiate(TitleMenu::classWide(engine()).transfer, {0, 0, -6});
  co_await plat::wait(0.5);
  engine().loadScene("Title");
}

plat::Routine FaceMovement::follow() { return menuscreen::openLinkLater(engine(), "MakerSocialPage"); }
