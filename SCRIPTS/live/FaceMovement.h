#pragma once
// Runs on: the live heroine screen, "test".
// The live heroine screen's controller, on the face: the pointer pick that the target point chases,
// the "Back", share and "Follow" buttons, the back key, and the face's own slow drift after the
// target point, never farther than `amount` from the middle of the screen.
#include <string>

#include "platform/engine.h"

class FaceMovement : public plat::Behaviour {
 public:
  struct Hit2D {
    plat::ObjRef collider;  // the object under the pointer, if any
    plat::Vec3 point;       // the pointer's world point over an object; the origin over nothing
  };
  // One copy for the whole run, kept across scene loads.
  struct ClassWide {
    Hit2D hit2d;  // the pointer pick of the latest frame
  };
  static ClassWide& classWide(plat::Engine& e) { return e.classWide<ClassWide>(); }

  plat::Vec3 ray;        // the pointer's world point, kept every frame; nothing reads it
  float dst = 0;         // the face's distance from the origin after the latest move
  float amount = 0;      // how far from the origin the face may go
  plat::ObjRef floater;  // the target point
  std::string onClick;   // the name under the pointer at the last press
  plat::Sound clickSound;

  void start() override;
  void update() override;
  virtual plat::Routine Menu();
  virtual plat::Routine follow();

  static void describe(plat::ClassBuilder<FaceMovement>& c);

  virtual void playClick();  // the screen's click, on its own sound source
};
