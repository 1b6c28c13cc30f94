#pragma once
// Runs on: every story scene (the story-stage block's "Spot 1").
// The heroine's stage mover: slides her to one of six marks at a given speed, and makes her hop.
#include "platform/engine.h"

class MoveSprite : public plat::Behaviour {
 public:
  plat::ObjRef left, right, leftOff, rightOff, center;  // the stage marks
  plat::ObjRef target;                                  // the mark of the current move
  float speed = 0;                                      // world units per second
  int movement = 0;                                     // 0 idle, 1 horizontal, 2 vertical
  plat::ObjRef bottom;

  void update() override;
  virtual void moveOffLeft(int s) { moveTo(leftOff, s, 1); }
  virtual void moveOutLeft(int s) { moveTo(leftOff, s, 1); }
  virtual void moveOffRight(int s) { moveTo(rightOff, s, 1); }
  virtual void moveRight(int s) { moveTo(right, s, 1); }
  virtual void moveLeft(int s) { moveTo(left, s, 1); }
  virtual void moveCenter(int s) { moveTo(center, s, 1); }
  virtual void moveBottom(int s) { moveTo(bottom, s, 2); }
  virtual void moveCenter2(int s) { moveTo(center, s, 2); }
  virtual plat::Routine jump();
  virtual plat::Routine doubleJump();

  static void describe(plat::ClassBuilder<MoveSprite>& c);

 private:
  void moveTo(plat::ObjRef mark, int s, int kind) {
    target = mark;
    speed = static_cast<float>(s);
    movement = kind;
  }
};
