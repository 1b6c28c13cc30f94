#pragma once
// "Scene - Murder Route": the first arc's opening, a kidnapped idol and a choice of two routes.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(ScriptMurderRoute)
