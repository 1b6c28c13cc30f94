#pragma once
// Runs on: the live heroine screen, "test".
// A part of the live heroine's face that narrows or widens with the world x of a driving object.
#include "platform/engine.h"

class xScale : public plat::Behaviour {
 public:
  float factor = 0;
  plat::ObjRef parenter;  // the driving object
  float amount = 0;       // the latest offset
  float startX = 1;       // the local x scale at start

  void start() override;
  void update() override;

  static void describe(plat::ClassBuilder<xScale>& c);
};
