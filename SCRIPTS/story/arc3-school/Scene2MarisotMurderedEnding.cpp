/*
 * Gives the class from the header its behaviour line and nothing else.
 */
#include "SCRIPTS/story/arc3-school/Scene2MarisotMurderedEnding.h"

MARISOT_BEHAVIOUR(Scene2MarisotMurderedEnding)
