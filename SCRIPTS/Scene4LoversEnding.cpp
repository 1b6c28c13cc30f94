/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene4LoversEnding, registered under the same name.
 */
#include "SCRIPTS/Scene4LoversEnding.h"

MARISOT_BEHAVIOUR(Scene4LoversEnding)
