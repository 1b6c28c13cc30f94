/*
 * Only names the class to the behaviour macro; its methods are inline in the header.
 */
#include "SCRIPTS/story/arc4-cafe/Scene4YandereEnding.h"

MARISOT_BEHAVIOUR(Scene4YandereEnding)
