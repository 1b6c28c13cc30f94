#pragma once
// Ending 13, "Scene4 - Lovers Ending": her confession on a park bench, then, over the park at
// sunset, the couple two weeks later. The park turns to sunset in the transition at step 200.
#include "SCRIPTS/story/BackgroundScene.h"

class Scene4LoversEnding : public BackgroundScene<Scene4LoversEnding> {
 public:
  static constexpr float kNewY = 0.08001781f;
  static constexpr float kNewX = -1.364248f;

  static void describe(plat::ClassBuilder<Scene4LoversEnding>& c) { describeBackground(c); }
};
