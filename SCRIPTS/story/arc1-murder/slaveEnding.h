#pragma once
// Ending 7, "Scene - Slave Ending": he wakes as her obedient servant.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(slaveEnding)
