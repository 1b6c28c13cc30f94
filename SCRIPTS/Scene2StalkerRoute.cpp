/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene2StalkerRoute, registered under the same name.
 */
#include "SCRIPTS/Scene2StalkerRoute.h"

MARISOT_BEHAVIOUR(Scene2StalkerRoute)
