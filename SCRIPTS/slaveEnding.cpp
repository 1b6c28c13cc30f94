/*
 * Hands slaveEnding to the MARISOT_BEHAVIOUR macro and adds no code of its own.
 */
#include "SCRIPTS/slaveEnding.h"

MARISOT_BEHAVIOUR(slaveEnding)
