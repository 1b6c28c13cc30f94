/*
 * FreeCheck does nothing at start; its remaining code is the MARISOT_BEHAVIOUR line.
 */
#include "SCRIPTS/FreeCheck.h"

void FreeCheck::start() {}

MARISOT_BEHAVIOUR(FreeCheck)
