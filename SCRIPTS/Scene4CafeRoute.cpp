/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene4CafeRoute, registered under the same name.
 */
#include "SCRIPTS/Scene4CafeRoute.h"

MARISOT_BEHAVIOUR(Scene4CafeRoute)
