/*
 * Pairs DuoEnding's header with its MARISOT_BEHAVIOUR line; registerGameClasses adds the class by
 * name.
 */
#include "SCRIPTS/DuoEnding.h"

MARISOT_BEHAVIOUR(DuoEnding)
