/*
 * Consists of the behaviour macro, applied to the header's scene class.
 */
#include "SCRIPTS/story/arc4-cafe/Scene4EvilTimeMachineEnding.h"

MARISOT_BEHAVIOUR(Scene4EvilTimeMachineEnding)
