#include "SCRIPTS/stage/particle.h"

void particle::start() {
  plat::Object& self = object();
  if (self.particles) {
    self.particles->layer = kFrontLayer;
    self.particles->order = kFrontOrder;
  }
  // Its work is done once; the particles stay.
  engine().removeBehaviour(this);
}
