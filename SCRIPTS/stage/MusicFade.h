#pragma once
// Runs on: every story scene (the story-stage block's "Music").
// A story scene's music: fades in when the scene starts and out when its exit asks.
#include "platform/engine.h"

class MusicFade : public plat::Behaviour {
 public:
  void start() override { startRoutine(fadeIn()); }
  virtual plat::Routine fadeIn();
  virtual plat::Routine musicFader();

  static void describe(plat::ClassBuilder<MusicFade>& c) { c.message("musicFader", &MusicFade::musicFader); }
};
