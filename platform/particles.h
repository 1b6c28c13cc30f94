#pragma once
// Particle emitters: ageing, falling and spawning along the emission line, once per frame.
namespace plat {

class Object;
class Random;

class Particles {
 public:
  explicit Particles(Random& random) : random_(random) {}
  void step(Object& o, float dt);

 private:
  Random& random_;
};

}  // namespace plat
