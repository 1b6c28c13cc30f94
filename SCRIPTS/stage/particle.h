#pragma once
// Runs on: the live heroine screen, "test".
// Brings its object's particle system in front of the scene's pictures, then takes itself off.
#include "platform/engine.h"

class particle : public plat::Behaviour {
 public:
  // The "Front" sorting layer: above every picture and panel of a scene, below the scene-change
  // overlay (layer 20), which must still cover the particles when the scene is left.
  static constexpr int kFrontLayer = 18;
  static constexpr int kFrontOrder = 2;

  void start() override;

  static void describe(plat::ClassBuilder<particle>&) {}
};
