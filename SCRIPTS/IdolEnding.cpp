/*
 * Holds just the MARISOT_BEHAVIOUR line for IdolEnding, registered under the same name.
 */
#include "SCRIPTS/IdolEnding.h"

MARISOT_BEHAVIOUR(IdolEnding)
