#include "SCRIPTS/story/arc2-sad/OtakuEnding.h"
