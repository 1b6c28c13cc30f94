#pragma once
// Ending 8, "Scene - Loser Ending": alone after escaping, he swears revenge.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(LoserEnding)
