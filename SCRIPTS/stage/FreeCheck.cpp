/*
 * Does nothing at start; url and www stay as they are.
 */
#include "SCRIPTS/stage/FreeCheck.h"

void FreeCheck::start() {}
