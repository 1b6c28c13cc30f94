/*
 * Moves the card's picture a little each frame while enter(), a routine beside update(), opens the
 * tap skip half a second after the start. The card ends through moveOn() at the bottom or through
 * a tap, and both lead to moveOn2(), which wakes the prologue and destroys the card.
 */
#include "SCRIPTS/story/prologue/MovementScript.h"

#include "SCRIPTS/shared/PrefKeys.h"
#include "SCRIPTS/story/prologue/TestScript.h"

void MovementScript::describe(plat::ClassBuilder<MovementScript>& c) {
  c.field("speed", &MovementScript::speed)
      .field("spot1", &MovementScript::spot1)
      .field("screenFlash", &MovementScript::screenFlash)
      .field("marisotCrying", &MovementScript::marisotCrying)
      .field("done", &MovementScript::done)
      .field("text", &MovementScript::text)
      .field("ready", &MovementScript::ready);
  c.message("moveOn", &MovementScript::moveOn).message("moveOn2", &MovementScript::moveOn2);
}

plat::Routine MovementScript::enter() {
  plat::Engine& e = engine();
  speed = -0.5f;
  spot1 = e.find("Spot 1");
  spot1tex = spot1;
  text = e.find("Text");
  done = false;
  co_await plat::wait(0.2);
  e.sendMessage(spot1.get(), "moveCenter", 100);
  co_await plat::wait(0.3);
  ready = true;
}

void MovementScript::update() {
  plat::Engine& e = engine();
  plat::Object& o = object();
  float y = o.position().y;
  if (y > -5.76f) {
    // The speed changes are per frame, not scaled by the frame time.
    if (y > 3.5f) speed -= 0.006f;
    o.setPosition(o.position() + o.up() * (speed * e.deltaTime()));
    y = o.position().y;
    // Braking ends once the speed is back at -0.5 or slower: from -1.0 it takes 63 frames and
    // stops at -0.496. The speed stays below zero, so the picture still reaches -5.76.
    if (y < -1.5f && speed < -0.5f) speed += 0.008f;
  } else if (!done) {
    startRoutine(moveOn());
    // Closes the tap skip while moveOn() waits its 1.25 seconds; `done` keeps later frames from
    // starting that routine again.
    ready = false;
    done = true;
  }
  // The prologue's pick: the card reads the pointer through the prologue's own class-wide field.
  plat::Object* hit = TestScript::classWideIn(e).hit2d.get();
  const plat::FrameInput& in = e.input();
  if (in.down && hit) onClick = hit->name();
  if (in.up && hit && hit->name() == "marisot intro bg" && prefkeys::IntroDone.read(e.prefs()) == 1 && ready &&
      hit->name() == onClick)
    moveOn2();
}

plat::Routine MovementScript::moveOn() {
  co_await plat::wait(1.25);
  moveOn2();
}

void MovementScript::moveOn2() {
  plat::Engine& e = engine();
  TestScript::classWideIn(e).disabled = false;
  e.instantiate(screenFlash, {0, 0, -5});
  if (spot1tex) spot1tex->picture = marisotCrying.name;
  switch (prefkeys::Language.read(e.prefs())) {
    case 0:
      e.broadcastMessage(text.get(), "changeText");
      break;
    case 1:
      e.broadcastMessage(text.get(), "changeTextFrench");
      break;
    case 2:
      e.broadcastMessage(text.get(), "changeTextSpanish");
      break;
    default:
      break;
  }
  // Written only at the handover, and the skip in update() asks for it, so a first showing cannot
  // be tapped away.
  prefkeys::IntroDone.write(e.prefs(), 1);
  e.destroy(object().parent());
}
