#pragma once
// Ending 9, "Scene2 - Best Friends Ending": the idol and her tour guide, best friends. Its play is
// counted at the exit (in Spanish its number is stored there too), as its script says.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(Scene2BFFEnding)
