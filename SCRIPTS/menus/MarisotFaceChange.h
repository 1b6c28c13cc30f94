#pragma once
// Runs on: the outfit closet, "Outfits".
// On the closet's heroine: a tap on her ("changer") swaps her picture for the delighted one, which
// she keeps until the scene is left.
#include "platform/engine.h"

class MarisotFaceChange : public plat::Behaviour {
 public:
  plat::SpriteRenderer* spot1tex = nullptr;  // its own renderer, fetched at start
  plat::Sprite marisotNew;

  void start() override;
  virtual void changer();

  static void describe(plat::ClassBuilder<MarisotFaceChange>& c);
};
