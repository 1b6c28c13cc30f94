#include "SCRIPTS/story/arc4-cafe/Scene4TimeMachineRoute.h"
