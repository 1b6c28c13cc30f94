#include "SCRIPTS/story/arc2-sad/ScriptSadRoute.h"
