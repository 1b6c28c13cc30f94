#pragma once
// "Scene4 - Cafe Route": the fourth arc's opening, lunch with a girl who swears he knows her; he
// remembers her from school (childhood route) or learns that she is his sister (time machine route).
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(Scene4CafeRoute)
