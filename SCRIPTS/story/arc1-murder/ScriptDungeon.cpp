#include "SCRIPTS/story/arc1-murder/ScriptDungeon.h"
