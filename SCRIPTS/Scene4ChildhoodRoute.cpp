/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene4ChildhoodRoute, registered under the same name.
 */
#include "SCRIPTS/Scene4ChildhoodRoute.h"

MARISOT_BEHAVIOUR(Scene4ChildhoodRoute)
