#pragma once
// Runs on: the live heroine screen, "test".
// Rides with the main camera from its start on, keeping where it stands on the screen.
#include "platform/engine.h"

class ParentToCamera : public plat::Behaviour {
 public:
  static void describe(plat::ClassBuilder<ParentToCamera>&) {}

 private:
  void start() final;
};
