#pragma once
// Runs on: "Secret Options".
// The touch effect, "FingerTouch": a burst at every press and particles that follow the finger while
// it is held, in every scene of the run from the moment the first one starts. Any later copy (its
// scene loaded again) removes itself.
#include "platform/engine.h"

class FingerTouchEffect : public plat::Behaviour {
 public:
  struct ClassWide {
    plat::ObjRef hit2d;  // its own pointer pick
    int awesome = 0;     // 1 once a touch effect has started in this run
  };
  static ClassWide& classWide(plat::Engine& e) { return e.classWide<ClassWide>(); }

  plat::TextLabel* tm = nullptr;  // never read
  int scene1Progress = 0;         // never read
  plat::Vec3 ray;                 // the pointer's world point, never read
  plat::ObjRef follower;          // never read
  plat::TemplateRef burst;        // placed at every press

  void start() override;
  void update() override;

  static void describe(plat::ClassBuilder<FingerTouchEffect>& c);
};
