/*
 * Moves its object toward a mark over many frames and makes it hop. A move message only stores
 * target, speed and movement; update then does the travelling until movement falls back to 0, so a
 * new message during a move simply redirects it. Hops run as routines beside update and shift the
 * height directly.
 */
#include "SCRIPTS/stage/MoveSprite.h"

void MoveSprite::describe(plat::ClassBuilder<MoveSprite>& c) {
  c.field("left", &MoveSprite::left)
      .field("right", &MoveSprite::right)
      .field("leftOff", &MoveSprite::leftOff)
      .field("rightOff", &MoveSprite::rightOff)
      .field("center", &MoveSprite::center)
      .field("target", &MoveSprite::target)
      .field("speed", &MoveSprite::speed)
      .field("movement", &MoveSprite::movement)
      .field("bottom", &MoveSprite::bottom);
  c.message("moveOffLeft", &MoveSprite::moveOffLeft)
      .message("moveOutLeft", &MoveSprite::moveOutLeft)
      .message("moveOffRight", &MoveSprite::moveOffRight)
      .message("moveRight", &MoveSprite::moveRight)
      .message("moveLeft", &MoveSprite::moveLeft)
      .message("moveCenter", &MoveSprite::moveCenter)
      .message("moveBottom", &MoveSprite::moveBottom)
      .message("moveCenter2", &MoveSprite::moveCenter2)
      .message("jump", &MoveSprite::jump)
      .message("doubleJump", &MoveSprite::doubleJump);
}

void MoveSprite::update() {
  if (movement != 2 && movement != 1) return;
  // With no mark to go to, the object stays put and movement keeps its value.
  if (!target) return;
  plat::Object& o = object();
  plat::Vec3 pos = o.position();
  plat::Vec3 mark = target->position();
  // Straight toward the mark by at most one frame's step, landing exactly on it.
  float step = speed * engine().deltaTime();
  plat::Vec3 d = mark - pos;
  float dist = d.length();
  // With dist 10 and step 4 the object covers 0.4 of the way; with 3 left it lands on the mark.
  // The test for 0 keeps the division valid even when a negative speed makes step negative.
  pos = (dist <= step || dist == 0) ? mark : pos + d * (step / dist);
  o.setPosition(pos);
  // The end test looks at one coordinate only.
  plat::Vec3 now = o.position();
  if (movement == 2 ? now.y == mark.y : now.x == mark.x) movement = 0;
}

namespace {
plat::Routine hop(plat::ObjRef who) {
  // Steps 0 to 10 rise and 11 to 21 sink, 11 each of 0.01, so the hop peaks 0.11 up and ends with
  // no net change.
  for (int s = 0; s < 22; ++s) {
    // Looked up again at each step, because the object may be destroyed during a wait.
    plat::Object* o = who.get();
    if (!o) co_return;
    plat::Vec3 p = o->position();
    o->setPosition({p.x, p.y + (s <= 10 ? 0.01f : -0.01f), p.z});
    co_await plat::wait(0.005);
  }
}
}  // namespace

plat::Routine MoveSprite::jump() { co_await hop(&object()); }

plat::Routine MoveSprite::doubleJump() {
  co_await hop(&object());
  co_await hop(&object());
}
