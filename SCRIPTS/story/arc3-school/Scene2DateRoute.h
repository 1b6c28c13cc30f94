#pragma once
// "Scene2 - Date Route": the tour of the town; she asks for honesty, and the player confesses or
// keeps quiet.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(Scene2DateRoute)
