#include "SCRIPTS/story/arc2-sad/IdolEnding.h"
