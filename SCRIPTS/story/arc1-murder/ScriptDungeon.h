#pragma once
// "Scene - Dungeon Route": in the dungeon; she begs (ending 5) or he ends it (ending 6).
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(ScriptDungeon)
