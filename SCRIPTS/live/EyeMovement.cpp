/*
 * Moves an eye toward the floater's position each frame, then pulls it back inside a circle around
 * its starting place.
 */
#include "SCRIPTS/live/EyeMovement.h"

#include "SCRIPTS/live/StepToward.h"

void EyeMovement::describe(plat::ClassBuilder<EyeMovement>& c) {
  c.field("ray", &EyeMovement::ray)
      .field("dst", &EyeMovement::dst)
      .field("amount", &EyeMovement::amount)
      .field("startPoint", &EyeMovement::startPoint)
      .field("whichOne", &EyeMovement::whichOne)
      .field("step2", &EyeMovement::step2)
      .field("vect", &EyeMovement::vect)
      .field("step3", &EyeMovement::step3)
      .field("vect2", &EyeMovement::vect2)
      .field("floater", &EyeMovement::floater);
}

// Overwrites any startPoint set through the field, since the leash is measured from here.
void EyeMovement::start() { startPoint = object().localPosition(); }

void EyeMovement::update() {
  plat::Engine& e = engine();
  ray = e.pointerWorld();
  classWide(e).hit2d = e.pick(ray);

  plat::Object* target = floater.get();
  if (!target) return;
  plat::Vec3 f = target->position();
  // A target at the middle of the screen gives no direction to look in.
  if (f.length() < 0.1f) return;
  step2 = e.deltaTime() * 4;
  // The mirror flips x and drops z: a target at (2, 1, 3) gives the aim (-2, 1, 0).
  vect = whichOne ? f : plat::Vec3{-f.x, f.y, 0};
  plat::Object& self = object();
  plat::Vec3 q = live::stepToward(self.localPosition(), vect, step2);
  q = live::keepWithin(q, startPoint, amount, dst);
  // dst is the distance before the pull: 0.5 against an amount of 0.3 gives 0.2.
  step3 = dst > amount ? dst - amount : 0;
  vect2 = q;
  self.setLocalPosition(q);
}
