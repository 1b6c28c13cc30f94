#include "SCRIPTS/story/arc1-murder/cafescript.h"
