/*
 * Applies MARISOT_BEHAVIOUR to LoserEnding, the class its header declares through
 * MARISOT_SCENE_CLASS.
 */
#include "SCRIPTS/LoserEnding.h"

MARISOT_BEHAVIOUR(LoserEnding)
