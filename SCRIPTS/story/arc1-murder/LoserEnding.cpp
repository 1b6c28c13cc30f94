#include "SCRIPTS/story/arc1-murder/LoserEnding.h"
