#pragma once
// Runs on: the live heroine screen, "test".
// Asks for 60 frames a second, which holds for the rest of the run. It also draws an immediate-mode
// label in a fully clear colour, which nobody sees.
#include "platform/engine.h"

class GUIFix : public plat::Behaviour {
 public:
  static void describe(plat::ClassBuilder<GUIFix>&) {}

 private:
  void start() final;
  void onGUI() final;
};
