#pragma once
// "Scene2 - School Route": the third arc opens after the first day of summer class; the
// way the player offers her a tour leads to the stalker route or to the date route.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(Scene2SchoolRouteBegin)
