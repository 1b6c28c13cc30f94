#pragma once
// Runs on: the outfit closet, "Outfits".
// On the closet's heroine: shows her in the outfit stored under "whichOutfit", at start and on "change".
#include "platform/engine.h"

class ChangeOutfit : public plat::Behaviour {
 public:
  int whichOutfit = 0;  // never read
  plat::Sprite starter, casual, maid, school, swimsuit, idol;
  plat::SpriteRenderer* spot1tex = nullptr;  // its own renderer, fetched at start

  void start() override;
  virtual void change();

  static void describe(plat::ClassBuilder<ChangeOutfit>& c);
};
