#include "SCRIPTS/story/arc2-sad/MusicRoute.h"
