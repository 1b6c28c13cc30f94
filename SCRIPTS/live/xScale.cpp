#include "SCRIPTS/live/xScale.h"

void xScale::describe(plat::ClassBuilder<xScale>& c) {
  c.field("factor", &xScale::factor)
      .field("parenter", &xScale::parenter)
      .field("amount", &xScale::amount)
      .field("startX", &xScale::startX);
}

void xScale::start() { startX = object().localScale().x; }

void xScale::update() {
  plat::Object* driver = parenter.get();
  if (!driver) return;
  // The world x here, where the other parts take the driver's local position.
  amount = driver->position().x * factor;
  float s = startX - amount;
  plat::Vec3 scale = object().localScale();
  object().setLocalScale({s < 1 ? s : startX - amount / 2, scale.y, scale.z});
}
