#pragma once
// Used by: the live heroine screen, "test" (a helper, not a class of its own).
// The one way the live screen's face, eyes and target point move: straight toward a point, at most
// `maxStep` at a time, landing exactly on it once it is within reach.
#include "platform/math.h"

namespace live {

inline plat::Vec3 stepToward(plat::Vec3 from, plat::Vec3 to, float maxStep) {
  plat::Vec3 d = to - from;
  float len = d.length();
  if (from == to || (maxStep >= 0 && len <= maxStep)) return to;
  return from + d * (maxStep / len);
}

// Pulls `p` straight back toward `centre` onto the circle of `radius` when it lies beyond it; `dst`
// gets its distance from the centre before the pull.
inline plat::Vec3 keepWithin(plat::Vec3 p, plat::Vec3 centre, float radius, float& dst) {
  plat::Vec3 off = p - centre;
  dst = off.length();
  if (dst > radius) p = p - off * ((dst - radius) / dst);
  return p;
}

}  // namespace live
