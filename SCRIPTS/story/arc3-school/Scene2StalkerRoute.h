#pragma once
// "Scene2 - Stalker Route": outside her window at night; the player stays on watch or creeps in. The
// night has two music objects, and every way out of the scene fades both, `bgm` first.
#include "SCRIPTS/story/ScenePlayer.h"

class Scene2StalkerRoute : public SceneClass<Scene2StalkerRoute> {
 public:
  plat::ObjRef bgm2;

  static void describe(plat::ClassBuilder<Scene2StalkerRoute>& c) {
    ScenePlayer::describeFrame(c);
    c.field("bgm2", &Scene2StalkerRoute::bgm2);
  }

 protected:
  void fadeMusic() override {
    ScenePlayer::fadeMusic();
    engine().sendMessage(bgm2.get(), "musicFader");
  }
};
