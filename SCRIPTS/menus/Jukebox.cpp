/*
 * Keeps sixteen songs and their labels in step with one piece of state, the button name in
 * whichSong. pickRandom() or pick() sets that name, then play() turns it into a number, lights the
 * label and sounds the clip. The lit label stays in tmNames so that the next pick() can darken it.
 */
#include "SCRIPTS/menus/Jukebox.h"

namespace {

const plat::Color kLit{1, 1, 1, 1};
const plat::Color kDark{0, 0, 0, 1};

}  // namespace

const char* const Jukebox::kLabelNames[kSongs] = {"f1", "f2",  "f3",  "f4",  "f5",  "f6",  "f7",  "f8",
                                                  "f9", "f10", "f11", "f12", "f13", "f14", "f15", "f16"};
const char* const Jukebox::kClipNames[kSongs] = {"g1", "g2",  "g3",  "g4",  "g5",  "g6",  "g7",  "g8",
                                                 "g9", "g10", "g11", "g12", "g13", "g14", "g15", "g16"};
// All four tables share one order: index k-1 belongs to song k, and describe() pairs names with
// members by that index.
plat::ObjRef Jukebox::*const Jukebox::kLabels[kSongs] = {&Jukebox::f1,  &Jukebox::f2,  &Jukebox::f3,  &Jukebox::f4,
                                                         &Jukebox::f5,  &Jukebox::f6,  &Jukebox::f7,  &Jukebox::f8,
                                                         &Jukebox::f9,  &Jukebox::f10, &Jukebox::f11, &Jukebox::f12,
                                                         &Jukebox::f13, &Jukebox::f14, &Jukebox::f15, &Jukebox::f16};
plat::Sound Jukebox::*const Jukebox::kClips[kSongs] = {&Jukebox::g1,  &Jukebox::g2,  &Jukebox::g3,  &Jukebox::g4,
                                                       &Jukebox::g5,  &Jukebox::g6,  &Jukebox::g7,  &Jukebox::g8,
                                                       &Jukebox::g9,  &Jukebox::g10, &Jukebox::g11, &Jukebox::g12,
                                                       &Jukebox::g13, &Jukebox::g14, &Jukebox::g15, &Jukebox::g16};

int Jukebox::songOf(std::string_view name) {
  for (int k = 1; k <= kSongs; ++k)
    if (name == buttonOf(k)) return k;
  return 0;
}

// The song must be 1 to 16, as nothing is checked here; play() turns away 0 before calling.
plat::ObjRef& Jukebox::label(int song) { return this->*kLabels[song - 1]; }
plat::Sound& Jukebox::clip(int song) { return this->*kClips[song - 1]; }

void Jukebox::pickRandom(plat::Engine& e) { whichSong = buttonOf(e.random().range(1, kSongs + 1)); }

bool Jukebox::pick(plat::Object& self, const std::string& name) {
  // Tested before anything changes, so a foreign name leaves the song, the label and the sound
  // alone.
  if (songOf(name) == 0) return false;
  whichSong = name;
  // tmNames still holds the previous song's label here, because only play() moves it on; play()
  // itself darkens nothing.
  if (plat::Object* lit = tmNames.get(); lit && lit->text) lit->text->color = kDark;
  // Also cuts a click still sounding: a tapped song always starts from its beginning, alone.
  if (self.audio) self.audio->stop();
  return true;
}

int Jukebox::play(plat::Object& self) {
  // With whichSong "7" this gives 7, so f7 lights up and g7 plays.
  int song = songOf(whichSong);
  if (song == 0) return 0;
  tmNames = label(song);
  if (plat::Object* lit = tmNames.get(); lit && lit->text) lit->text->color = kLit;
  if (self.audio) self.audio->playOneShot(clip(song).name);
  return song;
}
