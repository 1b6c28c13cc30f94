/*
 * Holds just the MARISOT_BEHAVIOUR line for cafescript, registered under the same lower-case name.
 */
#include "SCRIPTS/cafescript.h"

MARISOT_BEHAVIOUR(cafescript)
