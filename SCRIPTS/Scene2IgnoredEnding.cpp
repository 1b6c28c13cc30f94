/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene2IgnoredEnding, registered under the same name.
 */
#include "SCRIPTS/Scene2IgnoredEnding.h"

MARISOT_BEHAVIOUR(Scene2IgnoredEnding)
