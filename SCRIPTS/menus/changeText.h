#pragma once
// Runs on: the credits screen, "Credits".
// The label of the door to the secret options screen ("Texter" on the credits screen): it reads
// "Secret Options" once the hidden song sequence was played, from then on and in every later run.
#include "platform/engine.h"

class changeText : public plat::Behaviour {
 public:
  plat::TextLabel* tm = nullptr;  // its own label

  void start() override;
  void update() override;
  virtual void changer();

  static void describe(plat::ClassBuilder<changeText>& c);

 protected:
  // Sets the door's text once the sequence was played; never sets it back.
  void showIfSupported();
};
