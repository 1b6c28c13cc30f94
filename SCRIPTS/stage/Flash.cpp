/*
 * Lowers the alpha by 0.05 every 0.005 s and destroys the object one second after the last step.
 */
#include "SCRIPTS/stage/Flash.h"

#include "SCRIPTS/stage/StageUtil.h"

plat::Routine Flash::fade() {
  x = 1;
  int blink = 0;
  do {
    stage::setMaterialAlpha(&object(), x);
    co_await plat::wait(0.005);
    x -= 0.05f;
    ++blink;
  } while (blink <= 20);
  engine().destroy(&object(), 1.0);
}
