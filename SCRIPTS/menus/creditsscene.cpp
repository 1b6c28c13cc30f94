/*
 * Turns pointer releases on the credits screen into scene changes, outside links and songs. update
 * builds a new Pointer each frame from ray, inCheck, onClick and the class-wide hit2d, the state
 * that lasts between frames. Buttons are told apart by object name, and each name is tied to the
 * routine that does its work. pie plays a song and advances counter3 along the hidden sequence;
 * completing it is stored in the preferences and so outlasts the visit.
 */
#include "SCRIPTS/menus/creditsscene.h"

#include "Plugins/WhichPlatform.h"
#include "SCRIPTS/menus/EndingSceneTable.h"
#include "SCRIPTS/menus/MenuScreen.h"
#include "SCRIPTS/menus/MenuTaps.h"
#include "SCRIPTS/shared/PrefKeys.h"

namespace {

constexpr int kCreditsAchievement = 32;

}  // namespace

void creditsscene::describe(plat::ClassBuilder<creditsscene>& c) {
  c.field("ray", &creditsscene::ray)
      .field("clickSound", &creditsscene::clickSound)
      .field("counter3", &creditsscene::counter3)
      .field("secretUnlocked", &creditsscene::secretUnlocked)
      .field("inCheck", &creditsscene::inCheck)
      .field("onClick", &creditsscene::onClick)
      .field("support", &creditsscene::support);
  // The jukebox base describes its own fields; without this call they would be missing from the
  // builder.
  Jukebox::describe(c);
  c.field("endings", &creditsscene::endings)
      .field("secretSong1", &creditsscene::secretSong1)
      .field("secretSong2", &creditsscene::secretSong2)
      .field("secretSong3", &creditsscene::secretSong3);
  c.message("pie", &creditsscene::pie)
      .message("Starter", &creditsscene::Starter)
      .message("transport", &creditsscene::transport)
      .message("back", &creditsscene::back)
      .message("privacy", &creditsscene::privacy)
      .message("secretMenu", &creditsscene::secretMenu)
      .message("Credits", &creditsscene::Credits)
      .message("rate", &creditsscene::rate)
      .message("games", &creditsscene::games)
      .message("follow", &creditsscene::follow);
}

void creditsscene::start() {
  plat::Engine& e = engine();
  // The credits screen reads the selector's copy of the platform code, not the title's.
  menuscreen::tellDesktopStore(e, WhichPlatform::classWide(e).whichPlatform, kCreditsAchievement);
  menutaps::firstSong(*this);
}

void creditsscene::playClick() { menuscreen::click(object(), clickSound); }

void creditsscene::update() {
  plat::Engine& e = engine();
  menuscreen::Pointer p(e, classWide(e).hit2d, ray, inCheck, onClick);
  // A false result ends the frame here, so none of the button tests below run.
  if (!menutaps::backThenRelease(p, *this)) return;

  // Each button is a test of its own; the names differ, so one release acts on one button at most.
  p.startThenClick("Start", *this, &creditsscene::Starter);
  p.startThenClick("Credits", *this, &creditsscene::Credits);
  p.startThenClick("Rate", *this, &creditsscene::rate);
  p.startThenClick("More Games", *this, &creditsscene::games);
  menutaps::supportDoor(p, *this, support);
  p.startThenClick("Back", *this, &creditsscene::back);
  p.startThenClick("Privacy", *this, &creditsscene::privacy);
  p.startThenClick("Follow", *this, &creditsscene::follow);
  menutaps::songsAndEndings(p, *this);
}

void creditsscene::pie() {
  int song = play(object());
  // The sequence is matched as a subsequence of this visit's songs: others may come in between.
  const int sequence[] = {secretSong1, secretSong2, secretSong3};
  // A wrong song leaves counter3 as it is. With a sequence of 4, 9, 2, the songs 4, 7, 9, 2 take
  // it through 1, 1, 2, 3. The test against 0 keeps an unset entry from matching, and the test
  // against 3 comes before the lookup so that the index stays within the array.
  if (song != 0 && counter3 < 3 && song == sequence[counter3]) ++counter3;
  if (counter3 == 3) {
    plat::Engine& e = engine();
    // Written before the message goes out: changer reads this key again and would leave the door's
    // text alone if it were not yet 1.
    prefkeys::Supported.write(e.prefs(), 1);
    if (object().audio) object().audio->playOneShot(secretUnlocked.name);
    // The name must match the one changeText registers. A scene without "Texter" still keeps the
    // stored unlock.
    if (plat::Object* texter = e.find("Texter")) e.sendMessage(texter, "changer");
  }
}

// The string given to sceneTransition names a scene, while the one given to openLinkLater names a
// link, not an address.
plat::Routine creditsscene::Starter() { return menuscreen::sceneTransition(engine(), "test Scene"); }
plat::Routine creditsscene::transport() { return endingscenes::transport<creditsscene>(engine(), &object()); }
plat::Routine creditsscene::back() { return menuscreen::sceneTransition(engine(), "Title"); }
plat::Routine creditsscene::privacy() { return menuscreen::openLinkLater(engine(), "PrivacyPolicyPage"); }
plat::Routine creditsscene::secretMenu() { return menuscreen::sceneTransition(engine(), "Secret Options"); }
plat::Routine creditsscene::Credits() { return menuscreen::sceneTransition(engine(), "Credits"); }
plat::Routine creditsscene::rate() { return menuscreen::openLinkLater(engine(), "GameStorePageAndroid"); }
plat::Routine creditsscene::games() { return menuscreen::openLinkLater(engine(), "MakerPageAndroid"); }
plat::Routine creditsscene::follow() { return menuscreen::openLinkLater(engine(), "MakerSocialPage"); }
