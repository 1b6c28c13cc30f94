#pragma once
// Runs on: "Secret Options", the live screen "test" and the "Touch Burst" template.
// Spins its object about its own z axis at a steady rate, whatever the frame rate.
#include "platform/engine.h"

class rotatetwo : public plat::Behaviour {
 public:
  float speed = 0;        // degrees per second; negative turns the other way
  bool whichOne = false;  // nothing reads it

  void update() override;

  static void describe(plat::ClassBuilder<rotatetwo>& c);
};
