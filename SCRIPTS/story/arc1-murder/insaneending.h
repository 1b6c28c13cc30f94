#pragma once
// Ending 6, "Scene - Insanity Ending": the player tells his psychiatrist whom he killed and whom he
// will kill next. The psychiatrist speaks on plate 6 in the colour `nn`.
#include "SCRIPTS/story/ScenePlayer.h"

class insaneending : public SceneClass<insaneending> {
 public:
  plat::Color nn;

  static void describe(plat::ClassBuilder<insaneending>& c) {
    ScenePlayer::describeFrame(c);
    c.field("nn", &insaneending::nn);
  }

 protected:
  const plat::Color* colourField(const std::string& name) override {
    return name == "nn" ? &nn : ScenePlayer::colourField(name);
  }
};
