#pragma once
// The outfit closet's controller, on the main camera of "Outfits": the six outfit buttons, the
// heroine, who opens the secret options when tapped, the jukebox, the share buttons, the charm that
// links to the maker's other game, the ending buttons and the way back. With `endings` set it serves
// the endings gallery instead and plays no song of its own.
#include <string>

#include "SCRIPTS/menus/Jukebox.h"
#include "platform/engine.h"

class Closet : public plat::Behaviour, public Jukebox {
 public:
  struct ClassWide {
    plat::ObjRef hit2d;  // the latest pointer pick
  };
  static ClassWide& classWide(plat::Engine& e) { return e.classWide<ClassWide>(); }

  plat::Vec3 ray;
  plat::Sound clickSound;
  plat::Sound marisottap;  // a tap on the heroine
  int inCheck = 0;
  std::string onClick;   // the name under the pointer at the latest press
  int endings = 0;       // non-zero: the gallery's controller
  plat::ObjRef Marisot;  // the heroine, who wears the stored outfit

  void start() override;
  void update() override;

  virtual void pie();
  virtual plat::Routine charms();
  virtual plat::Routine Starter();
  virtual plat::Routine transport();
  virtual plat::Routine back();
  virtual plat::Routine Credits();
  virtual plat::Routine rate();
  virtual plat::Routine games();
  virtual plat::Routine secretMenu();

  static void describe(plat::ClassBuilder<Closet>& c);

  virtual void playClick();  // the screen's click, on its own sound source
 protected:
  // Stores the outfit and dresses the heroine in it, with the click.
  virtual void dress(int outfit);
};
