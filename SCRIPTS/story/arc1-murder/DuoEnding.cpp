#include "SCRIPTS/story/arc1-murder/DuoEnding.h"

MARISOT_BEHAVIOUR(DuoEnding)
