/*
 * On waking, an object destroys itself if another live one has the same name.
 */
#include "SCRIPTS/title/DesktopStore.h"

void DesktopStore::awake() {
  plat::Engine& e = engine();
  bool another = false;
  e.forEachObject([&](plat::Object* o) {
    if (o != &object() && o->name() == object().name() && !o->destroyed()) another = true;
  });
  if (another) e.destroy(&object());
}
