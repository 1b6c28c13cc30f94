#pragma once
// Runs on: the "Intro Card" template, placed by the prologue "test Scene".
// The intro card's picture: slides down the screen, then hands the prologue back with a flash.
// A tap skips it once it has been seen to its end in an earlier play.
#include "platform/component_ref.h"
#include "platform/engine.h"

class MovementScript : public plat::Behaviour {
 public:
  float speed = 0;  // along the picture's own up axis; negative moves it down
  plat::ObjRef spot1;
  plat::TemplateRef screenFlash;
  plat::ComponentRef<plat::SpriteRenderer> spot1tex;  // the heroine's picture, on `spot1`
  plat::Sprite marisotCrying;
  bool done = false;
  plat::ObjRef text;
  bool ready = false;
  std::string onClick;

  void start() override { startRoutine(enter()); }
  void update() override;
  virtual plat::Routine moveOn();
  virtual void moveOn2();

  static void describe(plat::ClassBuilder<MovementScript>& c);

 private:
  plat::Routine enter();
};
