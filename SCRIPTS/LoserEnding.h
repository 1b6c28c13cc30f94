#pragma once
// Ending 8, "Scene - Loser Ending": alone after escaping, he swears revenge.
#include "SCRIPTS/ScenePlayer.h"

MARISOT_SCENE_CLASS(LoserEnding)
