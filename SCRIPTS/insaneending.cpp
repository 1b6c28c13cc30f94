/*
 * Holds just the MARISOT_BEHAVIOUR line for insaneending, registered under the same lower-case
 * name.
 */
#include "SCRIPTS/insaneending.h"

MARISOT_BEHAVIOUR(insaneending)
