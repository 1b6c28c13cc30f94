#include "SCRIPTS/story/arc3-school/Scene2JailEnding.h"
