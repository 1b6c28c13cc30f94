#include "SCRIPTS/story/arc1-murder/insaneending.h"
