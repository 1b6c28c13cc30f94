#pragma once
// The secret options screen's controller, on the main camera of "Secret Options": the size buttons
// "1" to "4" and the colour buttons "5" to "8" of the touch effect, the links, the "Support" door and
// the way back.
#include <string>

#include "platform/engine.h"

class SecretOptions : public plat::Behaviour {
 public:
  struct ClassWide {
    plat::ObjRef hit2d;  // the latest pointer pick
  };
  static ClassWide& classWide(plat::Engine& e) { return e.classWide<ClassWide>(); }

  plat::Vec3 ray;
  plat::Sound clickSound;
  int inCheck = 0;
  std::string onClick;        // the name under the pointer at the latest press
  plat::TemplateRef support;  // the panel shown while the door is still shut
  plat::ObjRef obj1;          // the touch effect, if one exists yet
  plat::ObjRef obj2;          // never read
  plat::ObjRef obj3, obj4;    // hold the screen's rings and previews

  void start() override;
  void update() override;

  virtual plat::Routine Starter();
  virtual plat::Routine transport();
  virtual plat::Routine back();
  virtual plat::Routine secretMenu();
  virtual plat::Routine Credits();
  virtual plat::Routine rate();
  virtual plat::Routine games();
  virtual plat::Routine follow();

  static void describe(plat::ClassBuilder<SecretOptions>& c);

  virtual void playClick();  // the screen's click, on its own sound source
 protected:
  // A choice was stored: everything that shows it takes it up now, then the click.
  virtual void announceChoice();
};
