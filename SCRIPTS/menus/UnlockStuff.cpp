/*
 * Turns the tile's whichOne and two stored flags into a picture, a brightness or the removal of
 * the tile. start, Freedom and Freedom2 all go through evaluate, which fetches the renderer and
 * reads both flags afresh, so a flag that changed since the last look takes effect at the next
 * one.
 */
#include "SCRIPTS/menus/UnlockStuff.h"

#include "SCRIPTS/shared/PrefKeys.h"

namespace {

const plat::Color kDim{0.5f, 0.5f, 0.5f, 1};
const plat::Color kBright{1, 1, 1, 1};

}  // namespace

void UnlockStuff::describe(plat::ClassBuilder<UnlockStuff>& c) {
  c.field("whichOne", &UnlockStuff::whichOne).field("choice2", &UnlockStuff::choice2);
  c.message("Freedom", &UnlockStuff::Freedom).message("Freedom2", &UnlockStuff::Freedom2);
}

void UnlockStuff::start() { evaluate(); }

void UnlockStuff::Freedom() {
  evaluate();
  // Freedom2 only evaluates, so the delayed look does not schedule another.
  invoke("Freedom2", 1.5);
}

void UnlockStuff::Freedom2() { evaluate(); }

void UnlockStuff::evaluate() {
  plat::Engine& e = engine();
  texturer = object().sprite ? &*object().sprite : nullptr;
  const bool shared = prefkeys::Shared.read(e.prefs()) == 1;
  const bool charmed = prefkeys::Tunnelko.read(e.prefs()) == 1;
  auto shade = [&](bool bright) {
    // A tile without a sprite cannot be shaded, yet kinds 4, 5 and 7 can still remove it.
    if (!texturer) return;
    texturer->color = kDim;
    if (bright) texturer->color = kBright;
  };
  switch (whichOne) {
    case 1:
      if (texturer) texturer->picture = choice2.name;
      break;
    case 2:
      shade(true);
      break;
    case 3:
      shade(shared);
      break;
    case 4:
      if (shared) e.destroy(&object());
      break;
    case 5:
      e.destroy(&object());
      break;
    case 6:
      shade(charmed);
      break;
    case 7:
      if (charmed) e.destroy(&object());
      break;
    default:
      break;
  }
}
