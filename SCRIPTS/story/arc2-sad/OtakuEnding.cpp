#include "SCRIPTS/story/arc2-sad/OtakuEnding.h"

MARISOT_BEHAVIOUR(OtakuEnding)
