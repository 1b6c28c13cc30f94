#pragma once
// Runs on: the live heroine screen, "test".
// The eyes of the live heroine's face shift with a driving object like the other parts, but further
// on one side of their start than on the other: the near eye moves more as she turns.
#include "platform/engine.h"

class xMovementEyes : public plat::Behaviour {
 public:
  float factor = 0;
  plat::ObjRef parenter;  // the driving object
  float amount = 0;       // the latest x offset
  float amount2 = 0;      // the latest y offset
  float startX = 0, startY = 0;
  bool whichOne = false;  // false: the full offset left of the start; true: right of it

  void start() override;
  void update() override;

  static void describe(plat::ClassBuilder<xMovementEyes>& c);
};
