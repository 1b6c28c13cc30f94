#include "SCRIPTS/story/arc1-murder/DuoEnding.h"
