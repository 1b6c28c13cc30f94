#pragma once
// Runs on: every story scene (the story-stage block's "Spinner").
// Spins its object. The copy in a story scene also lines up the bottom bar (rewind, "Menu", "Skip")
// and places the rewind button, before the scene class starts.
#include "platform/engine.h"

class Rotate : public plat::Behaviour {
 public:
  float speed = 0;        // degrees per second
  bool whichOne = false;  // false: also lay out the bar when starting

  void start() override;
  void update() override;

  static void describe(plat::ClassBuilder<Rotate>& c);
};
