/*
 * Applies the two stored burst choices, size and colour, either to a particle system or to the
 * marker ring's x position. whichOne picks the role of each copy, and chooser rereads the
 * preferences on every call, so the message refreshes a copy after a choice changes.
 */
#include "SCRIPTS/menus/BurstChooser.h"

#include <array>

#include "SCRIPTS/shared/PrefKeys.h"

namespace {

// Row v is the stored value v; a missing key (0) looks like the first choice. Other values change nothing.
struct SizeLevel {
  float rate, speed, ringX;
};
constexpr std::array<SizeLevel, 5> kSizes{
    {{60, 0.97f, -4.62f}, {60, 0.97f, -4.62f}, {125, 1.5f, -1.56f}, {250, 2, 1.46f}, {500, 4, 4.52f}}};

struct Colour {
  plat::Color start;
  float ringX;
};
const std::array<Colour, 5> kColours{{{{1, 1, 0.44f, 1}, -4.62f},
                                      {{1, 1, 0.44f, 1}, -4.62f},
                                      {{0, 0, 0, 1}, -1.56f},
                                      {{1, 1, 1, 1}, 1.46f},
                                      {{1, 0, 0, 1}, 4.52f}}};

// Guards the table indexing below; its upper limit must follow the row count of both tables.
bool listed(int v) { return v >= 0 && v <= 4; }

void moveToX(plat::Object& o, float x) {
  plat::Vec3 p = o.position();
  o.setPosition({x, p.y, p.z});
}

}  // namespace

void BurstChooser::describe(plat::ClassBuilder<BurstChooser>& c) {
  c.field("one", &BurstChooser::one)
      .field("two", &BurstChooser::two)
      .field("three", &BurstChooser::three)
      .field("four", &BurstChooser::four)
      .field("whichOne", &BurstChooser::whichOne)
      .field("whichOne2", &BurstChooser::whichOne2)
      .field("target1", &BurstChooser::target1);
  c.message("chooser", &BurstChooser::chooser);
}

void BurstChooser::start() {
  // Stays null on an object without particles, and kinds 1 and 2 then do nothing.
  particle = object().particles ? &*object().particles : nullptr;
  chooser();
}

void BurstChooser::chooser() {
  const auto& prefs = engine().prefs();
  const int size = prefkeys::Chooser1.read(prefs);
  const int colour = prefkeys::Chooser2.read(prefs);
  switch (whichOne) {
    case 1:
      if (particle && listed(size)) {
        // A stored size of 3 gives rate 250 and speed 2; kind 3 puts its ring at x 1.46 for the
        // same value.
        particle->rate = kSizes[size].rate;
        particle->speed = kSizes[size].speed;
      }
      [[fallthrough]];  // and the colour, as kind 2
    case 2:
      if (particle && listed(colour)) particle->startColor = kColours[colour].start;
      break;
    case 3:
      if (listed(size)) moveToX(object(), kSizes[size].ringX);
      break;
    case 4:
      if (listed(colour)) moveToX(object(), kColours[colour].ringX);
      break;
    default:
      break;
  }
}
