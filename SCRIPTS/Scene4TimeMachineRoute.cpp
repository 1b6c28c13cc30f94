/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene4TimeMachineRoute, registered under the same
 * name.
 */
#include "SCRIPTS/Scene4TimeMachineRoute.h"

MARISOT_BEHAVIOUR(Scene4TimeMachineRoute)
