#include "SCRIPTS/story/arc1-murder/ScriptMurderRoute.h"
