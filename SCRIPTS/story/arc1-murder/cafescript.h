#pragma once
// "Scene - Cafe Route": dinner at her favourite cafe; hypnosis (ending 7) or the police (ending 8).
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(cafescript)
