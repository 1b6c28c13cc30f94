#pragma once
// Runs on: the "Flash" template, placed by the story scenes.
// The screen flash: its picture fades from opaque to clear in 21 frames, then it removes itself.
#include "platform/engine.h"

class Flash : public plat::Behaviour {
 public:
  float x = 0;  // the alpha last applied

  void start() override { startRoutine(fade()); }
  static void describe(plat::ClassBuilder<Flash>& c) { c.field("x", &Flash::x); }

 private:
  plat::Routine fade();
};
