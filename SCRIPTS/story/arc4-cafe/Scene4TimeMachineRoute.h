#pragma once
// "Scene4 - Time Machine Route": on the run with his little sister, who wants the machine's
// activation code; he gives it (ending 15) or keeps it to himself (ending 16).
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(Scene4TimeMachineRoute)
