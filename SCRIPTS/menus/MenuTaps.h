#pragma once
// What the closet, the credits and the secret options do alike, written once: their common taps and
// the jukebox's first song. Each works on a screen controller with the usual operations (`back`,
// `secretMenu`, `transport`, `pie`) and its own click.
//
//   void Screen::update() {
//     menuscreen::Pointer p(engine(), classWide(engine()).hit2d, ray, inCheck, onClick);
//     if (!menutaps::backThenRelease(p, *this)) return;
//     ...                                      // the screen's own buttons
//     menutaps::supportDoor(p, *this, support);
//     menutaps::songsAndEndings(p, *this);
//   }
#include "SCRIPTS/menus/EndingSceneTable.h"
#include "SCRIPTS/menus/Jukebox.h"
#include "SCRIPTS/menus/MenuScreen.h"
#include "SCRIPTS/shared/PrefKeys.h"
#include "platform/engine.h"

namespace menutaps {

// The back key leads to the title with a click; then whether the button came up over an object,
// which is when the screen's button tests run.
template <class Screen>
bool backThenRelease(const menuscreen::Pointer& p, Screen& screen) {
  if (p.back()) {
    screen.startRoutine(screen.back());
    screen.playClick();
  }
  return p.released();
}

// The "Support" door: while "supported" is not 1 each tap adds a support panel; from then on it
// opens the secret options. A click either way.
template <class Screen>
void supportDoor(const menuscreen::Pointer& p, Screen& screen, const plat::TemplateRef& panel) {
  if (!p.tapped("Support")) return;
  plat::Engine& e = screen.engine();
  if (prefkeys::Supported.read(e.prefs()) == 1)
    screen.startRoutine(screen.secretMenu());
  else
    e.instantiate(panel, {});
  screen.playClick();
}

// A jukebox screen opens on one of its sixteen songs, drawn at random; as the gallery's controller
// (`endings` set) it plays none.
template <class Screen>
void firstSong(Screen& screen) {
  if (screen.endings != 0) return;
  screen.pickRandom(screen.engine());
  screen.pie();
}

// A song tap plays the song alone, without a click; a seen ending's button replays it, with one.
template <class Screen>
void songsAndEndings(const menuscreen::Pointer& p, Screen& screen) {
  for (int song = 1; song <= Jukebox::kSongs; ++song) {
    const std::string button = Jukebox::buttonOf(song);
    if (p.tapped(button) && screen.pick(screen.object(), button)) screen.pie();
  }
  if (endingscenes::jumpTapped(p, screen.engine().prefs())) {
    screen.playClick();
    screen.startRoutine(screen.transport());
  }
}

}  // namespace menutaps
