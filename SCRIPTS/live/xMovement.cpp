/*
 * Offsets a face part from its starting local position by the driver's local position, scaled by
 * factor and by the kind of part.
 */
#include "SCRIPTS/live/xMovement.h"

void xMovement::describe(plat::ClassBuilder<xMovement>& c) {
  c.field("factor", &xMovement::factor)
      .field("parenter", &xMovement::parenter)
      .field("amount", &xMovement::amount)
      .field("amount2", &xMovement::amount2)
      .field("startX", &xMovement::startX)
      .field("startY", &xMovement::startY)
      .field("bow", &xMovement::bow)
      .field("eyebrows", &xMovement::eyebrows);
}

void xMovement::start() {
  startX = object().localPosition().x;
  startY = object().localPosition().y;
}

void xMovement::update() {
  plat::Object* driver = parenter.get();
  if (!driver) return;
  plat::Vec3 p = driver->localPosition();
  // bow wins if both flags are set. With the driver at (0.2, 0.1) and factor 0.5, the offsets are
  // (0.1, 0.025) for the bow, (0.1, 0.2) for eyebrows and (0.5, 0.2) otherwise.
  if (bow) {
    amount = p.x * factor;
    amount2 = 0.5f * p.y * factor;
  } else if (eyebrows) {
    amount = p.x * factor;
    amount2 = 4 * p.y * factor;
  } else {
    amount = 5 * p.x * factor;
    amount2 = 4 * p.y * factor;
  }
  plat::Object& self = object();
  self.setLocalPosition({startX + amount, startY + amount2, self.localPosition().z});
}
