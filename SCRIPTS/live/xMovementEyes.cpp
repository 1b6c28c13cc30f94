/*
 * Offsets an eye from its starting local position by the driver's, halving the sideways part on
 * one side.
 */
#include "SCRIPTS/live/xMovementEyes.h"

void xMovementEyes::describe(plat::ClassBuilder<xMovementEyes>& c) {
  c.field("factor", &xMovementEyes::factor)
      .field("parenter", &xMovementEyes::parenter)
      .field("amount", &xMovementEyes::amount)
      .field("amount2", &xMovementEyes::amount2)
      .field("startX", &xMovementEyes::startX)
      .field("startY", &xMovementEyes::startY)
      .field("whichOne", &xMovementEyes::whichOne);
}

void xMovementEyes::start() {
  startX = object().localPosition().x;
  startY = object().localPosition().y;
}

void xMovementEyes::update() {
  plat::Object* driver = parenter.get();
  if (!driver) return;
  plat::Vec3 p = driver->localPosition();
  plat::Object& self = object();
  float a = p.x * factor;
  // Which side it is on now, before this frame's move, decides full or half.
  bool fullSide = whichOne ? self.localPosition().x > startX : self.localPosition().x < startX;
  // Exactly at startX counts as the half side. With whichOne true and a steady at 0.2, the first
  // frame gives 0.1; the eye is then right of startX, so the next gives the full 0.2.
  amount = fullSide ? a : a / 2;
  amount2 = p.y * factor;
  self.setLocalPosition({startX + amount, startY + amount2, self.localPosition().z});
}
