#pragma once
// Runs on: "Scene - Hospital Route" and "Scene4 - Lovers Ending" (the base of their scene classes).
// A scene class whose script has a BackgroundTransition: the background fades out, moves, takes its
// second picture and fades in again. `Derived` gives the background's new place as kNewY and kNewX.
#include "SCRIPTS/stage/StageUtil.h"
#include "SCRIPTS/story/ScenePlayer.h"

template <class Derived>
class BackgroundScene : public SceneClass<Derived> {
 public:
  plat::ComponentRef<plat::SpriteRenderer> sceneTex;  // the background's picture, taken at start
  plat::Sprite newScene;                              // the second background picture

  void start() override {
    // Both start fully opaque, whatever the scene gave their material.
    stage::setMaterialAlpha(this->scene.get(), 1);
    stage::setMaterialAlpha(this->bar.get(), 1);
    ScenePlayer::start();
  }

  template <class T>
  static void describeBackground(plat::ClassBuilder<T>& c) {
    ScenePlayer::describeFrame(c);
    c.field("newScene", &T::newScene);
  }

 protected:
  void afterSpot1tex() override { sceneTex = this->scene; }
  // The petal effect placed with the new picture; none unless the class has one.
  virtual plat::TemplateRef petalEffect() { return {}; }
  const ScenePlayer::BackgroundChange* backgroundChange() override {
    change_ = {Derived::kNewY, Derived::kNewX, sceneTex, newScene, petalEffect()};
    return &change_;
  }

 private:
  ScenePlayer::BackgroundChange change_{};
};
