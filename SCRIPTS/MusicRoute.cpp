/*
 * Holds just the MARISOT_BEHAVIOUR line for MusicRoute, registered under the same name.
 */
#include "SCRIPTS/MusicRoute.h"

MARISOT_BEHAVIOUR(MusicRoute)
