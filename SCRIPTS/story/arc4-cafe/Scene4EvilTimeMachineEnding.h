#pragma once
// Ending 15, "Scene4 - Evil Time Machine Ending": a test jump has made her the corporation's agent;
// she takes the machine with his code, and a white light ends everything.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(Scene4EvilTimeMachineEnding)
