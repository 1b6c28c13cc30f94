/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene2BFFEnding, registered under the same name.
 */
#include "SCRIPTS/Scene2BFFEnding.h"

MARISOT_BEHAVIOUR(Scene2BFFEnding)
