#pragma once
// Runs on: "Secret Options" and the "Touch Burst" template.
// Shows the stored touch-effect choices on one thing: a particle system (a burst, the touch effect
// itself, a preview) or one of the two selection rings of the secret options screen.
#include "platform/engine.h"

class BurstChooser : public plat::Behaviour {
 public:
  plat::ObjRef one, two, three, four;  // never read
  // 1: rate, speed and colour of the own particles; 2: their colour only; 3: the size ring's x;
  // 4: the colour ring's x. Any other kind shows nothing.
  int whichOne = 0;
  int whichOne2 = 0;                          // never read
  plat::ObjRef target1;                       // never read
  plat::ParticleEmitter* particle = nullptr;  // its own particle system, fetched at start

  void start() override;
  virtual void chooser();

  static void describe(plat::ClassBuilder<BurstChooser>& c);
};
