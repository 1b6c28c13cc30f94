/*
 * Adds a turn about z, scaled by the frame's time, to the object's local rotation each frame.
 */
#include "SCRIPTS/stage/rotatetwo.h"

void rotatetwo::describe(plat::ClassBuilder<rotatetwo>& c) {
  c.field("speed", &rotatetwo::speed).field("whichOne", &rotatetwo::whichOne);
}

void rotatetwo::update() {
  plat::Object& o = object();
  o.setLocalRotation(o.localRotation() * plat::Quat::axisAngle({0, 0, 1}, speed * engine().deltaTime()));
}
