#pragma once
// Ending 3, "Scene - Hospital Ending": at her bedside a nurse tells him that no record of her exists;
// his memory returns and she wakes to a new beginning. The nurse speaks on plate 6 in the colour `nu`.
#include "SCRIPTS/story/ScenePlayer.h"

class ReturnToHospitalScriptEnding : public SceneClass<ReturnToHospitalScriptEnding> {
 public:
  plat::Color nu;

  static void describe(plat::ClassBuilder<ReturnToHospitalScriptEnding>& c) {
    ScenePlayer::describeFrame(c);
    c.field("nu", &ReturnToHospitalScriptEnding::nu);
  }

 protected:
  const plat::Color* colourField(const std::string& name) override {
    return name == "nu" ? &nu : ScenePlayer::colourField(name);
  }
};
