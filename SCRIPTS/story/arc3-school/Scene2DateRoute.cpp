#include "SCRIPTS/story/arc3-school/Scene2DateRoute.h"
