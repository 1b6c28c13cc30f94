#pragma once
// Ending 5, "Scene - Duo Ending": three months later the two hunt together.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(DuoEnding)
