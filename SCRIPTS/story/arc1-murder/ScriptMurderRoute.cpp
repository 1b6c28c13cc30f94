#include "SCRIPTS/story/arc1-murder/ScriptMurderRoute.h"

MARISOT_BEHAVIOUR(ScriptMurderRoute)
