#pragma once
// Runs on: the outfit closet, "Outfits".
// An item tile of the closet: shows, by its kind, whether the player has earned it by sharing
// ("Shared") or by visiting the other game's page from the charm ("Tunnelko"). It looks again at
// start, on "Freedom" and once more 1.5 s after each "Freedom".
#include "platform/engine.h"

class UnlockStuff : public plat::Behaviour {
 public:
  // 1 its picture becomes `choice2`; 2 bright; 3 dim, bright once shared; 4 gone once shared;
  // 5 gone; 6 dim, bright once the charm was visited; 7 gone once it was. Other kinds show nothing.
  int whichOne = 0;
  plat::Sprite choice2;
  plat::SpriteRenderer* texturer = nullptr;  // its own renderer, fetched at each look

  void start() override;
  virtual void Freedom();
  virtual void Freedom2();

  static void describe(plat::ClassBuilder<UnlockStuff>& c);

 protected:
  virtual void evaluate();
};
