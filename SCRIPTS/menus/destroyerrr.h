#pragma once
// Runs on: the credits screen, "Credits".
// Keeps its object on screen only once the hidden song sequence was played; otherwise the object,
// with everything below it, leaves the scene as it starts.
#include "platform/engine.h"

class destroyerrr : public plat::Behaviour {
 public:
  void start() override;

  static void describe(plat::ClassBuilder<destroyerrr>&) {}
};
