#pragma once
// The title screen's controller, on the main camera's object of "Title": first-start setup, the
// templates every later scene places, and the title's buttons.
#include <string>

#include "platform/engine.h"

class TitleMenu : public plat::Behaviour {
 public:
  // One copy for the whole run, kept across scene loads.
  struct ClassWide {
    plat::ObjRef hit2d;          // the latest pointer pick
    plat::TemplateRef transfer;  // the scene-change overlay
    plat::TemplateRef menu;      // the in-scene menu
    plat::TemplateRef rewind;    // the rewind button
    bool firstAttempt2 = false;  // "connectMe" was sent in this run
    int whichPlatform2 = 0;      // the PlatformCode received with "sendPlatform"
    bool templatesRead = false;  // the three templates were taken from the title scene's file
  };
  // A scene that starts without the title (a test, a `load`) still finds the templates that the
  // title's fields name; the title's own start sets them again from those same fields.
  static ClassWide& classWide(plat::Engine& e);

  plat::Sound clickSound;
  plat::TemplateRef Languages;  // the language chooser
  plat::TemplateRef transfer2, menu2, rewind2;
  plat::ObjRef whichPlatform;  // receives "Achievements"
  std::string onClick;         // the name under the pointer at the last press
  int inCheck = 0;
  plat::ObjRef insObj;  // the chooser placed last
  plat::ObjRef cow;     // the feedback prompt being dismissed
  plat::Vec3 ray;
  float countdown = 2.5f;

  void start() override;
  void update() override;

  virtual plat::Routine Starter();
  virtual plat::Routine back();
  virtual plat::Routine Credits();
  virtual plat::Routine Closet();
  virtual plat::Routine LiveMarisot();
  virtual plat::Routine Endings();
  virtual plat::Routine rate();
  virtual plat::Routine games();
  virtual plat::Routine destroyMe();
  virtual void sendPlatform(int c);

  static void describe(plat::ClassBuilder<TitleMenu>& c);

  virtual void playClick();  // the screen's click, on its own sound source
};
