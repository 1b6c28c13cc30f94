#pragma once
// The credits screen's controller, on the main camera of "Credits": the jukebox with its hidden
// three-song sequence that opens the "Support" door for good, the outside links and the way back.
// With `endings` set it serves the endings gallery instead and plays no song of its own.
#include <string>

#include "SCRIPTS/menus/Jukebox.h"
#include "platform/engine.h"

class creditsscene : public plat::Behaviour, public Jukebox {
 public:
  struct ClassWide {
    plat::ObjRef hit2d;  // the latest pointer pick
  };
  static ClassWide& classWide(plat::Engine& e) { return e.classWide<ClassWide>(); }

  plat::Vec3 ray;
  plat::Sound clickSound;
  int counter3 = 0;  // songs of the hidden sequence matched in this visit
  plat::Sound secretUnlocked;
  int inCheck = 0;
  std::string onClick;        // the name under the pointer at the latest press
  plat::TemplateRef support;  // the panel shown while the door is still shut
  int endings = 0;            // non-zero: the gallery's controller
  // The hidden sequence, in order; scene data and never shown. A 0 matches no song.
  int secretSong1 = 0, secretSong2 = 0, secretSong3 = 0;

  void start() override;
  void update() override;

  virtual void pie();
  virtual plat::Routine Starter();
  virtual plat::Routine transport();
  virtual plat::Routine back();
  virtual plat::Routine privacy();
  virtual plat::Routine secretMenu();
  virtual plat::Routine Credits();
  virtual plat::Routine rate();
  virtual plat::Routine games();
  virtual plat::Routine follow();

  static void describe(plat::ClassBuilder<creditsscene>& c);

  virtual void playClick();  // the screen's click, on its own sound source
};
