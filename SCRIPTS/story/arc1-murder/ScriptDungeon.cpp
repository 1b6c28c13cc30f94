#include "SCRIPTS/story/arc1-murder/ScriptDungeon.h"

MARISOT_BEHAVIOUR(ScriptDungeon)
