#pragma once
// Runs on: the live heroine screen, "test".
// A part of the live heroine's face (bow, eyebrows, hair, mouth) that shifts with the position of a
// driving object, so that she seems to turn and look about.
#include "platform/engine.h"

class xMovement : public plat::Behaviour {
 public:
  float factor = 0;
  plat::ObjRef parenter;  // the driving object
  float amount = 0;       // the latest x offset
  float amount2 = 0;      // the latest y offset
  float startX = 0, startY = 0;
  bool bow = false;       // the bow: full sideways, half as much up and down
  bool eyebrows = false;  // the eyebrows: full sideways, four times up and down

  void start() override;
  void update() override;

  static void describe(plat::ClassBuilder<xMovement>& c);
};
