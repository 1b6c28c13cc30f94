#pragma once
// "Scene4 - Childhood Route": a day off with his old schoolmate; a walk in the park (ending 13) or
// her home-made cookies (ending 14). The only scene of the arc that needs the face marisotSurprised.
#include "SCRIPTS/story/ScenePlayer.h"

class Scene4ChildhoodRoute : public SceneClass<Scene4ChildhoodRoute> {
 public:
  plat::Sprite marisotSurprised;

  static void describe(plat::ClassBuilder<Scene4ChildhoodRoute>& c) {
    ScenePlayer::describeFrame(c);
    c.field("marisotSurprised", &Scene4ChildhoodRoute::marisotSurprised);
  }

 protected:
  plat::Sprite* faceField(const std::string& name) override {
    return name == "marisotSurprised" ? &marisotSurprised : ScenePlayer::faceField(name);
  }
};
