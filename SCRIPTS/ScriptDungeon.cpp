/*
 * Holds just the MARISOT_BEHAVIOUR line for ScriptDungeon, registered under the same name.
 */
#include "SCRIPTS/ScriptDungeon.h"

MARISOT_BEHAVIOUR(ScriptDungeon)
