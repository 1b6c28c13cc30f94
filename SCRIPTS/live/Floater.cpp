/*
 * Steers the point that the face and eyes follow. update moves it toward spotToMoveTo each frame,
 * while chooser and the hops only change that goal.
 */
#include "SCRIPTS/live/Floater.h"

#include "SCRIPTS/live/FaceMovement.h"
#include "SCRIPTS/live/StepToward.h"

void Floater::describe(plat::ClassBuilder<Floater>& c) {
  c.field("whichOne", &Floater::whichOne)
      .field("timer", &Floater::timer)
      .field("spot1", &Floater::spot1)
      .field("spot2", &Floater::spot2)
      .field("spot3", &Floater::spot3)
      .field("spot4", &Floater::spot4)
      .field("spot5", &Floater::spot5)
      .field("spot6", &Floater::spot6)
      .field("spot7", &Floater::spot7)
      .field("spot8", &Floater::spot8)
      .field("spot9", &Floater::spot9)
      .field("currentSpot", &Floater::currentSpot)
      .field("spotToMoveTo", &Floater::spotToMoveTo);
  // chooser and the boopers pass these strings to invoke, so both sides must keep the same
  // spelling.
  c.message("chooser", &Floater::chooser)
      .message("booper", &Floater::booper)
      .message("booper2", &Floater::booper2)
      .message("booper3", &Floater::booper3);
}

void Floater::start() {
  currentSpot = spotToMoveTo = object().position();
  timer = 5;
}

void Floater::update() {
  plat::Engine& e = engine();
  plat::Object& self = object();
  float dt = e.deltaTime();
  if (e.input().held) {
    // The finger wins: the hops stop, and the next rest spot waits until three seconds after it lets go.
    timer = 3;
    // Without this, a hop already scheduled would replace the goal in the middle of a drag.
    cancelInvoke();
    plat::Vec3 hit = FaceMovement::classWide(e).hit2d.point;
    spotToMoveTo = currentSpot = {hit.x, hit.y, 0};
    self.setLocalPosition(live::stepToward(self.localPosition(), spotToMoveTo, dt * 25));
  } else {
    self.setLocalPosition(live::stepToward(self.localPosition(), spotToMoveTo, dt * 8));
  }
  timer -= dt;
  // The hops fall one, two and three seconds after a draw, so they are over before the five
  // seconds run out.
  if (timer < 0) {
    chooser();
    timer = 5;
  }
}

void Floater::chooser() {
  const plat::ObjRef* spots[] = {&spot1, &spot2, &spot3, &spot4, &spot5, &spot6, &spot7, &spot8, &spot9};
  // The upper bound is left out, so the draw is 1 to 9 and the index below 0 to 8. An unset spot
  // keeps the old goal, but the hops still follow.
  whichOne = engine().random().range(1, 10);
  if (plat::Object* spot = spots[whichOne - 1]->get()) spotToMoveTo = currentSpot = spot->position();
  invoke("booper", 1);
}

void Floater::hop(const char* next) {
  if (next) invoke(next, 1);
  plat::Random& random = engine().random();
  float r1 = random.range(0.1f, 1.0f);
  float r2 = random.range(0.1f, 1.0f);
  // The goal must be set before currentSpot changes. From (2, 1) with draws 0.5 and 0.3 it is
  // (2.5, 1.3); currentSpot then takes the object's present place, from which the next hop is
  // measured.
  spotToMoveTo = currentSpot + plat::Vec3{r1, r2, 0};
  currentSpot = object().position();
}

void Floater::booper() { hop("booper2"); }
void Floater::booper2() { hop("booper3"); }
void Floater::booper3() { hop(nullptr); }
