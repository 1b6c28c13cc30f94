#include "Plugins/FadeIn.h"

#include "SCRIPTS/shared/PrefKeys.h"
#include "SCRIPTS/stage/StageUtil.h"

void FadeIn::describe(plat::ClassBuilder<FadeIn>& c) {
  c.field("one", &FadeIn::one)
      .field("two", &FadeIn::two)
      .field("three", &FadeIn::three)
      .field("four", &FadeIn::four)
      .field("five", &FadeIn::five)
      .field("six", &FadeIn::six)
      .field("seven", &FadeIn::seven)
      .field("eight", &FadeIn::eight)
      .field("fade", &FadeIn::fade);
}

void FadeIn::start() { startRoutine(fadeInAndOut()); }

void FadeIn::applyFade() {
  for (plat::ObjRef* piece : {&one, &two, &three, &four, &five, &six, &seven, &eight})
    stage::setMaterialAlpha(piece->get(), fade);
}

plat::Routine FadeIn::fadeInAndOut() {
  plat::Object& self = object();
  classWide(engine()).myself = &self;
  plat::Vec3 p = self.position();
  self.setPosition({p.x, p.y, -5});
  // Lives through the load that its caller asks for; it removes itself at the end.
  self.survival = plat::Survival::Always;

  // Every wait below is shorter than a frame, so each application shows for one frame.
  stage::setMaterialAlpha(one.get(), 0);
  stage::setMaterialAlpha(two.get(), 0);
  applyFade();
  co_await plat::wait(0.002);
  for (int i = 0; i < 25; ++i) {
    fade += 0.04f;
    applyFade();
    co_await plat::wait(0.002);
  }
  fade += 0.04f;
  co_await plat::wait(0.5);
  for (int i = 0; i < 26; ++i) {
    fade -= 0.04f;
    applyFade();
    co_await plat::wait(0.002);
  }

  // "UnlockNext" keeps the last ending's number, so every scene change records it again.
  auto& prefs = engine().prefs();
  prefkeys::Ending.write(prefs, prefkeys::UnlockNext.read(prefs), 1);
  engine().destroy(&self);
}

void FadeIn::update() {
  // Covers the view in whichever scene it is in.
  if (plat::Object* cam = engine().mainCamera()) {
    plat::Vec3 c = cam->position();
    plat::Object& self = object();
    plat::Vec3 p = self.position();
    self.setPosition({c.x, c.y, p.z});
  }
}
