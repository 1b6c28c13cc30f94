#pragma once
// Runs on: the live heroine screen, "test".
// An eye of the live heroine: it looks toward the target point (or toward its mirror image), never
// farther than `amount` from where it started.
#include "platform/engine.h"

class EyeMovement : public plat::Behaviour {
 public:
  // One copy for the whole run, kept across scene loads.
  struct ClassWide {
    plat::ObjRef hit2d;  // its own pointer pick, kept every frame; nothing reads it
  };
  static ClassWide& classWide(plat::Engine& e) { return e.classWide<ClassWide>(); }

  plat::Vec3 ray;         // the pointer's world point, kept every frame; nothing reads it
  float dst = 0;          // distance from the start point after the latest move
  float amount = 0;       // how far from its start point the eye may go
  plat::Vec3 startPoint;  // the local position at start
  bool whichOne = false;  // true: toward the target point; false: toward its mirror image
  float step2 = 0;        // this frame's step
  plat::Vec3 vect;        // this frame's aim
  float step3 = 0;        // how far this frame pulled the eye back
  plat::Vec3 vect2;       // where the eye ended this frame
  plat::ObjRef floater;   // the target point

  void start() override;
  void update() override;

  static void describe(plat::ClassBuilder<EyeMovement>& c);
};
