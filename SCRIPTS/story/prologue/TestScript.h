#pragma once
// The prologue, "test Scene": an opening fade, the intro card at step 140, and a four-way choice
// whose panel depends on how many endings have been seen. Each branch opens one story arc.
#include "SCRIPTS/story/ScenePlayer.h"

class TestScript : public SceneClass<TestScript> {
 public:
  plat::TemplateRef choice1, choice2;  // the panels for five to nine and for fewer than five endings
  plat::ObjRef stuff1, stuff2, stuff3, stuff4, stuff5, stuff6, stuff7, stuff8;
  plat::Sprite marisotSurprised;
  plat::ObjRef unlockDialogue;
  int endingTotal = 0;

  void start() override;

  static void describe(plat::ClassBuilder<TestScript>& c);

 protected:
  plat::TemplateRef choicePanel() override;
  plat::Vec3 choicePanelPosition() override { return {0, 2, 0}; }
  double exitWait(int language) override { return language == 0 ? 0.5 : 0.6; }
  double menuWait() override { return 0.5; }
  std::vector<plat::ObjRef> openingFadePieces() override {
    return {bar, stuff1, stuff2, stuff3, stuff4, stuff5, stuff6, stuff7, stuff8};
  }
  plat::Sprite* faceField(const std::string& name) override {
    return name == "marisotSurprised" ? &marisotSurprised : ScenePlayer::faceField(name);
  }
};
