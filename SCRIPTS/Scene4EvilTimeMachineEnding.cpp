/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene4EvilTimeMachineEnding, registered under the same
 * name.
 */
#include "SCRIPTS/Scene4EvilTimeMachineEnding.h"

MARISOT_BEHAVIOUR(Scene4EvilTimeMachineEnding)
