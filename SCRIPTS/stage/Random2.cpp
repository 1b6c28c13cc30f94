/*
 * Draws a number at start and gives the sprite the picture with that number. The choice is made
 * once and holds until something else changes the sprite.
 */
#include "SCRIPTS/stage/Random2.h"

void Random2::describe(plat::ClassBuilder<Random2>& c) {
  c.field("b1", &Random2::b1)
      .field("b2", &Random2::b2)
      .field("b3", &Random2::b3)
      .field("b4", &Random2::b4)
      .field("b5", &Random2::b5)
      .field("b6", &Random2::b6)
      .field("b7", &Random2::b7)
      .field("b8", &Random2::b8)
      .field("b9", &Random2::b9)
      .field("b10", &Random2::b10)
      .field("b11", &Random2::b11)
      .field("b12", &Random2::b12)
      .field("b13", &Random2::b13)
      .field("b14", &Random2::b14)
      .field("b15", &Random2::b15)
      .field("b16", &Random2::b16);
}

void Random2::start() {
  plat::Object& self = object();
  spot1tex = self.sprite ? &*self.sprite : nullptr;
  // The order matters: entry n - 1 has to be picture bn.
  const plat::Sprite* pictures[] = {&b1, &b2,  &b3,  &b4,  &b5,  &b6,  &b7,  &b8,
                                    &b9, &b10, &b11, &b12, &b13, &b14, &b15, &b16};
  // n has to stay within 1 to 16: 16 reads the last entry, index 15, and 17 would be past the end.
  int n = engine().random().range(1, 17);
  if (spot1tex) spot1tex->picture = pictures[n - 1]->name;
}
