/*
 * Holds only the behaviour line for this scene's class, which the header declares.
 */
#include "SCRIPTS/story/arc3-school/Scene2IgnoredEnding.h"

MARISOT_BEHAVIOUR(Scene2IgnoredEnding)
