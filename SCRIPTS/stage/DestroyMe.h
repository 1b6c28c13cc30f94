#pragma once
// Runs on: the live screen "test" and the "Touch Burst" template.
// Removes its object two seconds after it starts: a burst, a hint, anything placed for a moment.
#include "platform/engine.h"

class DestroyMe : public plat::Behaviour {
 public:
  void start() override;

  static void describe(plat::ClassBuilder<DestroyMe>&) {}
};
