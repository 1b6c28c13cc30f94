#pragma once
// Ending 16, the true ending, "Scene4 - Good Time Machine Ending": the machine that kept resetting
// their lives destroys itself. Plate 5 is the lab's computer here (see SpeakerPlates.cpp).
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(Scene4GoodTimeMachineEnding)
