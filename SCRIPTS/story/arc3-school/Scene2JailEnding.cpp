#include "SCRIPTS/story/arc3-school/Scene2JailEnding.h"

MARISOT_BEHAVIOUR(Scene2JailEnding)
