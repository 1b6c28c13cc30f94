/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene2DateRoute, registered under the same name.
 */
#include "SCRIPTS/Scene2DateRoute.h"

MARISOT_BEHAVIOUR(Scene2DateRoute)
