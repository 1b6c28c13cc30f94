#pragma once
// The game's behaviour classes by the names its scene files use, and the checks of its own data: the
// one place a class is made known to the engine. main and the tests call it before the first load.
#include "platform/behaviour.h"

void registerGameClasses(plat::ClassRegistry& registry);
