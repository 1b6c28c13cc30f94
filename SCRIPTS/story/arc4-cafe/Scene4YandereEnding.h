#pragma once
// Ending 14, "Scene4 - Yandere Ending": she was waiting in his flat, and the cookies were drugged.
// A second music layer, `bgm2`, fades out with the first at the exit and the menu's return.
#include "SCRIPTS/story/ScenePlayer.h"

class Scene4YandereEnding : public SceneClass<Scene4YandereEnding> {
 public:
  plat::ObjRef bgm2;

  static void describe(plat::ClassBuilder<Scene4YandereEnding>& c) {
    ScenePlayer::describeFrame(c);
    c.field("bgm2", &Scene4YandereEnding::bgm2);
  }

 protected:
  void fadeMusic() override {
    ScenePlayer::fadeMusic();
    engine().sendMessage(bgm2.get(), "musicFader");
  }
};
