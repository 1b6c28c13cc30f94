#include "SCRIPTS/story/arc1-murder/slaveEnding.h"
