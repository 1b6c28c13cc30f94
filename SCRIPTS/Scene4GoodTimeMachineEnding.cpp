/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene4GoodTimeMachineEnding, registered under the same
 * name.
 */
#include "SCRIPTS/Scene4GoodTimeMachineEnding.h"

MARISOT_BEHAVIOUR(Scene4GoodTimeMachineEnding)
