#pragma once
// Ending 1, "Scene - Idol Ending": at her agency his memory returns (he is her manager) and they go in
// together.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(IdolEnding)
