/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene2JailEnding, registered under the same name.
 */
#include "SCRIPTS/Scene2JailEnding.h"

MARISOT_BEHAVIOUR(Scene2JailEnding)
