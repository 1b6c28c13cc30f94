#pragma once
// "Scene - Hospital Route": six months after she fell into a coma he walks out into the hospital
// garden; at step 110 the background fades to the trees in bloom and petals fall. Then he chooses
// between her bedside (hospital ending) and moving on (otaku ending).
#include "SCRIPTS/story/BackgroundScene.h"

class HospitalRouteScript : public BackgroundScene<HospitalRouteScript> {
 public:
  static constexpr float kNewY = 2.473841f;
  static constexpr float kNewX = -1.364248f;

  plat::TemplateRef petals;

  static void describe(plat::ClassBuilder<HospitalRouteScript>& c) {
    describeBackground(c);
    c.field("petals", &HospitalRouteScript::petals);
  }

 protected:
  plat::TemplateRef petalEffect() override { return petals; }
};
