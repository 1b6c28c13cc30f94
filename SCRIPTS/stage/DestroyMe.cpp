/*
 * Asks the engine at start to destroy its object after 2 seconds.
 */
#include "SCRIPTS/stage/DestroyMe.h"

void DestroyMe::start() { engine().destroy(&object(), 2.0); }
