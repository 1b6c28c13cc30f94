/*
 * Turns the stored outfit number into a picture on the object's own sprite renderer, once at start
 * and again whenever "change" arrives.
 */
#include "SCRIPTS/menus/ChangeOutfit.h"

#include "SCRIPTS/shared/PrefKeys.h"

void ChangeOutfit::describe(plat::ClassBuilder<ChangeOutfit>& c) {
  c.field("whichOutfit", &ChangeOutfit::whichOutfit)
      .field("starter", &ChangeOutfit::starter)
      .field("casual", &ChangeOutfit::casual)
      .field("maid", &ChangeOutfit::maid)
      .field("school", &ChangeOutfit::school)
      .field("swimsuit", &ChangeOutfit::swimsuit)
      .field("idol", &ChangeOutfit::idol);
  c.message("change", &ChangeOutfit::change);
}

void ChangeOutfit::start() {
  // Has to come before change(), which draws only through this pointer; without a sprite it stays
  // null and no picture is set.
  spot1tex = object().sprite ? &*object().sprite : nullptr;
  change();
}

void ChangeOutfit::change() {
  // By stored value: 0 starter, 1 casual, 2 maid, 3 school, 4 swimsuit, 5 idol. Any other value
  // keeps the picture she has.
  const plat::Sprite* outfits[] = {&starter, &casual, &maid, &school, &swimsuit, &idol};
  const int v = prefkeys::WhichOutfit.read(engine().prefs());
  // The range test guards the array index: a stored 3 shows school, a 6 is ignored.
  if (spot1tex && v >= 0 && v < 6) spot1tex->picture = outfits[v]->name;
}
