#include "SCRIPTS/menus/FingerTouchEffect.h"

namespace {

// Where the effect waits while no finger is down: behind the camera, out of sight.
constexpr float kParkedZ = -200;
// Where a scene may put it before the first press; it stays there until then.
constexpr float kPlacedZ = 100;

}  // namespace

void FingerTouchEffect::describe(plat::ClassBuilder<FingerTouchEffect>& c) {
  c.field("scene1Progress", &FingerTouchEffect::scene1Progress)
      .field("ray", &FingerTouchEffect::ray)
      .field("follower", &FingerTouchEffect::follower)
      .field("burst", &FingerTouchEffect::burst);
}

void FingerTouchEffect::start() {
  ClassWide& cw = classWide(engine());
  if (cw.awesome == 1) {
    engine().destroy(&object());
    return;
  }
  object().survival = plat::Survival::Always;
  cw.awesome = 1;
}

void FingerTouchEffect::update() {
  plat::Engine& e = engine();
  ClassWide& cw = classWide(e);
  ray = e.pointerWorld();
  cw.hit2d = e.pick(ray);
  // Over no collider the effect goes to the world origin, not to the finger.
  const plat::Vec3 hit = cw.hit2d ? ray : plat::Vec3{};
  const plat::FrameInput& in = e.input();
  if (in.down) e.instantiate(burst, {hit.x, hit.y, 0});
  if (in.held) {
    object().setPosition({hit.x, hit.y, 0});
  } else if (object().position().z != kPlacedZ) {
    object().setPosition({hit.x, hit.y, kParkedZ});
  }
}
