/*
 * Holds just the MARISOT_BEHAVIOUR line for ScriptMurderRoute, registered under the same name.
 */
#include "SCRIPTS/ScriptMurderRoute.h"

MARISOT_BEHAVIOUR(ScriptMurderRoute)
