/*
 * Destroys its object at start unless the "supported" key reads exactly 1.
 */
#include "SCRIPTS/menus/destroyerrr.h"

#include "SCRIPTS/shared/PrefKeys.h"

void destroyerrr::start() {
  if (prefkeys::Supported.read(engine().prefs()) != 1) engine().destroy(&object());
}
