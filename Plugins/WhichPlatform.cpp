/*
 * Settles the platform code once per run in shared ClassWide state, then sends it to the main
 * camera from each copy outside the closet.
 */
#include "Plugins/WhichPlatform.h"

void WhichPlatform::describe(plat::ClassBuilder<WhichPlatform>& c) {
  c.field("whichPlatform2", &WhichPlatform::whichPlatform2)
      .field("steam", &WhichPlatform::steam)
      .field("inCloset", &WhichPlatform::inCloset)
      .field("buttonsANDROID", &WhichPlatform::buttonsANDROID)
      .field("buttonsIOS", &WhichPlatform::buttonsIOS)
      .field("buttonsSTEAM", &WhichPlatform::buttonsSTEAM);
}

void WhichPlatform::awake() {
  if (inCloset) return;
  plat::Engine& e = engine();
  ClassWide& cw = classWide(e);
  // Later copies skip this block, so their own whichPlatform2 is ignored and the stored code is
  // sent.
  if (!cw.onlyOnce) {
    cw.onlyOnce = true;
    // --platform-code stands in for the editor value, so one content serves every build.
    cw.whichPlatform = e.platformCodeOverride().value_or(whichPlatform2);
    if (cw.whichPlatform == 2 && steam) steam->setActive(true);
  }
  e.sendMessage(e.mainCamera(), "sendPlatform", cw.whichPlatform);
}
