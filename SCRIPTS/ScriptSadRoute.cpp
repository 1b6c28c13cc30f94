/*
 * Holds just the MARISOT_BEHAVIOUR line for ScriptSadRoute, registered under the same name.
 */
#include "SCRIPTS/ScriptSadRoute.h"

MARISOT_BEHAVIOUR(ScriptSadRoute)
