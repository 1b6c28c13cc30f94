#pragma once
// Runs on: the live heroine screen, "test".
// Keeps its object from rolling: the z part of its rotation is cleared every frame.
#include "platform/engine.h"

class StayStill : public plat::Behaviour {
 public:
  void update() override;

  static void describe(plat::ClassBuilder<StayStill>&) {}
};
