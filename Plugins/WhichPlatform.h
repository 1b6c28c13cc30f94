#pragma once
// Runs on: "Title" and "Outfits".
// The platform selector: reports the build's PlatformCode to the title screen. The first copy of a
// run fixes the code; later copies report that one, not their own.
#include "platform/engine.h"

class WhichPlatform : public plat::Behaviour {
 public:
  struct ClassWide {
    bool onlyOnce = false;
    int whichPlatform = 0;  // the PlatformCode of the run
  };
  static ClassWide& classWide(plat::Engine& e) { return e.classWide<ClassWide>(); }

  int whichPlatform2 = 0;  // 0 Android phone store, 1 iOS phone store, 2 desktop store
  plat::ObjRef steam;      // the desktop store's integration
  bool inCloset = false;   // the closet's copy stays quiet
  plat::ObjRef buttonsANDROID, buttonsIOS, buttonsSTEAM;

  void awake() override;

  static void describe(plat::ClassBuilder<WhichPlatform>& c);
};
