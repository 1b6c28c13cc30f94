#pragma once
// Ending 12, "Scene2 - Marisot Murder Ending": the intruder in her bedroom, and a struggle in the
// dark.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(Scene2MarisotMurderedEnding)
