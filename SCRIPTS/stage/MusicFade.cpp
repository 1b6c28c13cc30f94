#include "SCRIPTS/stage/MusicFade.h"

plat::Routine MusicFade::fadeIn() {
  plat::AudioSource& a = object().addAudio();
  a.setVolume(0);
  a.play();
  for (int k = 0; k < 21; ++k) {
    co_await plat::wait(0.05);
    a.setVolume(a.volume() + 0.05f);  // the source keeps it within 0..1
  }
}

plat::Routine MusicFade::musicFader() {
  plat::AudioSource& a = object().addAudio();
  // The source is never stopped: the music ends with its scene.
  for (int k = 0; k < 21; ++k) {
    co_await plat::wait(0.05);
    a.setVolume(a.volume() - 0.05f);
  }
}
