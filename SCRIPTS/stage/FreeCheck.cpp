#include "SCRIPTS/stage/FreeCheck.h"

void FreeCheck::start() {}

MARISOT_BEHAVIOUR(FreeCheck)
