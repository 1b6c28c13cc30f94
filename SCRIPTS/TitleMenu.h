#pragma once
// The title screen's controller, on the main camera's object of "Title".
#include "platform/engine.h"

class TitleMenu : public plat::Behaviour {
 public:
  // One copy for the whole run, kept across scene loads.
  struct ClassWide {
    plat::ObjRef hit2d;           // the latest pointer pick
    plat::TemplateRef transfer;  // the scene-change overlay
    plat::TemplateRef menu;      // the in-scene menu
    plat::TemplateRef rewind;    // the rewind button
    bool firstAttempt2 = false;  // "connectMe" was sent in this run
    int whichPlatform2 = 0;      // the PlatformCode received with "sendPlatform"
  };
  static ClassWide& classWide(plat::Engine& e) { return e.classWide<ClassWide>(); }

  static void describe(plat::ClassBuilder<TitleMenu>&) {}
};
