#pragma once
// Ending 4, "Scene - Otaku Ending": his memory returns at the hospital gate; he is a recluse who fears
// people, and he ends his days alone in his room.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(OtakuEnding)
