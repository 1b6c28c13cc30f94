#pragma once
// Used by: "Credits" and "Outfits" (a part of their controllers, not a class of its own).
// The jukebox of the credits screen and of the closet: sixteen song buttons "1" to "16", a label per
// song and the songs themselves, all fields of the screen's controller, which derives from this. A
// song plays as a one-shot on the controller's own sound source, the one the click plays on, so that
// stopping the source silences both.
//
//   class Screen : public plat::Behaviour, public Jukebox { ... };
//   describe:    Jukebox::describe(c);
//   at start:    pickRandom(engine()); pie();                   // pie() begins with play(object())
//   on release:  if (p.tapped(name) && pick(object(), name)) pie();   for the names "1" to "16"
#include <string>
#include <string_view>

#include "platform/engine.h"

struct Jukebox {
  static constexpr int kSongs = 16;

  // The song labels; the one of the song playing is lit white.
  plat::ObjRef f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16;
  // The songs.
  plat::Sound g1, g2, g3, g4, g5, g6, g7, g8, g9, g10, g11, g12, g13, g14, g15, g16;
  std::string whichSong;  // "1" to "16": the song to play, or playing
  // The lit label, held as its object rather than as a bare label, so that a label gone from the
  // scene is never written through. Empty before the first song.
  plat::ObjRef tmNames;

  // Binds the labels, the songs and `whichSong` as editor fields of the controller.
  template <class C>
  static void describe(plat::ClassBuilder<C>& c);

  // The song of a button name "1" to "16"; 0 for any other name.
  static int songOf(std::string_view name);
  static std::string buttonOf(int song) { return std::to_string(song); }
  plat::ObjRef& label(int song);
  plat::Sound& clip(int song);

  // The start song: one of the sixteen, drawn uniformly.
  void pickRandom(plat::Engine& e);
  // A song button was tapped: it becomes `whichSong`, the lit label goes dark and the source of
  // `self` stops whatever it plays. The caller then runs its own pie. For a name that is no song
  // button, false and nothing done.
  bool pick(plat::Object& self, const std::string& name);
  // Lights the label of `whichSong` and plays its song on the source of `self`. Returns the song,
  // or 0 when `whichSong` names none.
  int play(plat::Object& self);

  static const char* const kLabelNames[kSongs];
  static const char* const kClipNames[kSongs];
  static plat::ObjRef Jukebox::*const kLabels[kSongs];
  static plat::Sound Jukebox::*const kClips[kSongs];
};

template <class C>
void Jukebox::describe(plat::ClassBuilder<C>& c) {
  for (int k = 0; k < kSongs; ++k) c.field(kLabelNames[k], static_cast<plat::ObjRef C::*>(kLabels[k]));
  for (int k = 0; k < kSongs; ++k) c.field(kClipNames[k], static_cast<plat::Sound C::*>(kClips[k]));
  c.field("whichSong", static_cast<std::string C::*>(&Jukebox::whichSong));
}
