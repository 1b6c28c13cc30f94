/*
 * Holds just the MARISOT_BEHAVIOUR line for OtakuEnding, registered under the same name.
 */
#include "SCRIPTS/OtakuEnding.h"

MARISOT_BEHAVIOUR(OtakuEnding)
