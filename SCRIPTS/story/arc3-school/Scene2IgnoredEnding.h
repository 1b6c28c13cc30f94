#pragma once
// Ending 10, "Scene2 - Ignored Ending": a week later she walks past the player who lied to her.
// Its Spanish thinking plate has a row of its own in SpeakerPlates.cpp.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(Scene2IgnoredEnding)
