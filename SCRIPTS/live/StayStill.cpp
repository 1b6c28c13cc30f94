#include "SCRIPTS/live/StayStill.h"

#include <cmath>

void StayStill::update() {
  plat::Object& self = object();
  plat::Quat q = self.rotation();
  q.z = 0;
  // The platform's rotations are unit quaternions; what is left of this one is scaled back to one.
  float n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y);
  self.setRotation(n > 0 ? plat::Quat{q.w / n, q.x / n, q.y / n, q.z} : plat::Quat{});
}
