#pragma once
// Runs on: no scene; registered so that a scene may still name it.
// Holds on to its object's text label; it changes nothing.
#include "platform/engine.h"

class FormText : public plat::Behaviour {
 public:
  plat::TextLabel* tm = nullptr;  // its own label, fetched at start

  void start() override;
  void update() override;

  static void describe(plat::ClassBuilder<FormText>&) {}
};
