#pragma once
// Runs on: no scene; registered so that a scene may still name it.
// Kept so that scenes may still carry it: it starts and runs each frame doing nothing.
#include "platform/engine.h"

class EyeMovement2 : public plat::Behaviour {
 public:
  void start() override;
  void update() override;

  static void describe(plat::ClassBuilder<EyeMovement2>&) {}
};
