/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene4YandereEnding, registered under the same name.
 */
#include "SCRIPTS/Scene4YandereEnding.h"

MARISOT_BEHAVIOUR(Scene4YandereEnding)
