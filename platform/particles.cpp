/*
 * Moves and retires an emitter's particles before spawning new ones, so a newborn first ages on
 * the next step; positions are in world space and don't follow the object afterwards.
 */
#include "platform/particles.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/random.h"

namespace plat {

void Particles::step(Object& o, float dt) {
  auto& pe = *o.particles;
  for (auto& p : pe.particles) {
    p.age += dt;
    p.velocity.y -= pe.gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  pe.particles.erase(
      std::remove_if(pe.particles.begin(), pe.particles.end(), [&](auto& p) { return p.age >= pe.lifetime; }),
      pe.particles.end());
  if (!pe.emitting) return;
  // At rate 10 and dt 0.25, carry grows by 2.5: two particles spawn and 0.5 waits.
  pe.carry += pe.rate * dt;
  Quat rot = o.rotation();
  Vec3 dir = rot.rotate({pe.direction.x, pe.direction.y, 0});
  Vec3 across = rot.rotate({1, 0, 0});
  while (pe.carry >= 1) {
    pe.carry -= 1;
    ParticleEmitter::Particle p;
    float along = random_.range(-0.5f, 0.5f) * pe.spread;
    p.position = o.position() + across * along;
    float wobble = random_.range(-0.3f, 0.3f);
    p.velocity = (dir + across * wobble) * pe.speed;
    p.color = pe.startColor;
    pe.particles.push_back(p);
  }
}

}  // namespace plat
