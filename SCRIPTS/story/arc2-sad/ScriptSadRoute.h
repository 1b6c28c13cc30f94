#pragma once
// "Scene - Sad Route": the second arc's opening. Two people without memories stop running; he knows
// she is a famous singer and chooses whether to tell her (hospital route) or not (music route).
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(ScriptSadRoute)
