/*
 * Swaps the object's own sprite picture for marisotNew on "changer"; without a sprite renderer the
 * message changes nothing.
 */
#include "SCRIPTS/menus/MarisotFaceChange.h"

void MarisotFaceChange::describe(plat::ClassBuilder<MarisotFaceChange>& c) {
  c.field("marisotNew", &MarisotFaceChange::marisotNew);
  c.message("changer", &MarisotFaceChange::changer);
}

void MarisotFaceChange::start() { spot1tex = object().sprite ? &*object().sprite : nullptr; }

void MarisotFaceChange::changer() {
  if (spot1tex) spot1tex->picture = marisotNew.name;
}
