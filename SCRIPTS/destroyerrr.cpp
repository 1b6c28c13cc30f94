/*
 * Removes its own object at start unless the Supported preference reads exactly 1.
 */
#include "SCRIPTS/destroyerrr.h"

#include "SCRIPTS/PrefKeys.h"

void destroyerrr::start() {
  if (prefkeys::Supported.read(engine().prefs()) != 1) engine().destroy(&object());
}

MARISOT_BEHAVIOUR(destroyerrr)
