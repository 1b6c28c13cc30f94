#pragma once
// Ending 11, "Scene2 - Jail Ending": the stalker in a police cell, visited by the girl who called
// the police.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(Scene2JailEnding)
