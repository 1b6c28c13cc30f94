#pragma once
// "Scene - Music Route": in a music store she hears her own song, remembers who she is and is hurt
// that he kept it from her; he follows her (idol ending) or pushes her away (normal guy ending).
// Her surprised face is a face of this scene's own.
#include "SCRIPTS/story/ScenePlayer.h"

class MusicRoute : public SceneClass<MusicRoute> {
 public:
  plat::Sprite marisotSurprised;

  static void describe(plat::ClassBuilder<MusicRoute>& c) {
    ScenePlayer::describeFrame(c);
    c.field("marisotSurprised", &MusicRoute::marisotSurprised);
  }

 protected:
  plat::Sprite* faceField(const std::string& name) override {
    return name == "marisotSurprised" ? &marisotSurprised : ScenePlayer::faceField(name);
  }
};
