#pragma once
// The classes a test engine knows: the game's own, and the behaviours that only the test fixtures use.
#include "SCRIPTS/story/BackgroundScene.h"
#include "SCRIPTS/story/ScenePlayer.h"
#include "platform/behaviour.h"

MARISOT_SCENE_CLASS(FixtureScene)
MARISOT_SCENE_CLASS(FixtureEnding)
// A story scene with no script.
MARISOT_SCENE_CLASS(FixtureUnscripted)

class FixtureTransition : public BackgroundScene<FixtureTransition> {
 public:
  static constexpr float kNewY = 0.08001781f;
  static constexpr float kNewX = -1.364248f;
  static void describe(plat::ClassBuilder<FixtureTransition>& c) { describeBackground(c); }
};

void registerTestClasses(plat::ClassRegistry& registry);
plat::ClassRegistry testClasses();
