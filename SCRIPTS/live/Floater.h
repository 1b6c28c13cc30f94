#pragma once
// Runs on: the live heroine screen, "test".
// The live screen's target point: it rests at one of nine spots, hops three times about it, and
// draws another spot five seconds later; while the pointer is held it chases the pointer instead.
#include "platform/engine.h"

class Floater : public plat::Behaviour {
 public:
  int whichOne = 0;  // the rest spot drawn last, 1 to 9
  float timer = 0;   // seconds left until the next rest spot is drawn
  plat::ObjRef spot1, spot2, spot3, spot4, spot5, spot6, spot7, spot8, spot9;
  plat::Vec3 currentSpot;   // where the next hop starts from
  plat::Vec3 spotToMoveTo;  // where the point is heading

  void start() override;
  void update() override;
  virtual void chooser();
  virtual void booper();
  virtual void booper2();
  virtual void booper3();

  static void describe(plat::ClassBuilder<Floater>& c);

 private:
  // One hop: up and to the right of where the last one started; then `next`, a second later.
  void hop(const char* next);
};
