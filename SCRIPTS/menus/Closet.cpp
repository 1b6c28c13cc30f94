#include "SCRIPTS/menus/Closet.h"

#include "SCRIPTS/menus/EndingSceneTable.h"
#include "SCRIPTS/menus/MenuScreen.h"
#include "SCRIPTS/menus/MenuTaps.h"
#include "SCRIPTS/shared/PrefKeys.h"
#include "SCRIPTS/title/TitleMenu.h"

namespace {

constexpr int kClosetAchievement = 31;

}  // namespace

void Closet::describe(plat::ClassBuilder<Closet>& c) {
  c.field("ray", &Closet::ray)
      .field("clickSound", &Closet::clickSound)
      .field("marisottap", &Closet::marisottap)
      .field("inCheck", &Closet::inCheck)
      .field("onClick", &Closet::onClick);
  Jukebox::describe(c);
  c.field("endings", &Closet::endings).field("Marisot", &Closet::Marisot);
  c.message("pie", &Closet::pie)
      .message("charms", &Closet::charms)
      .message("Starter", &Closet::Starter)
      .message("transport", &Closet::transport)
      .message("back", &Closet::back)
      .message("Credits", &Closet::Credits)
      .message("rate", &Closet::rate)
      .message("games", &Closet::games)
      .message("secretMenu", &Closet::secretMenu);
}

void Closet::start() {
  plat::Engine& e = engine();
  prefkeys::WhichOne.write(e.prefs(), 1);
  menutaps::firstSong(*this);
}

void Closet::playClick() { menuscreen::click(object(), clickSound); }

void Closet::dress(int outfit) {
  plat::Engine& e = engine();
  prefkeys::WhichOutfit.write(e.prefs(), outfit);
  e.broadcastMessage(Marisot.get(), "change");
  playClick();
  // The closet's achievement belongs to the desktop store build; the title keeps the platform code.
  menuscreen::tellDesktopStore(e, TitleMenu::classWide(e).whichPlatform2, kClosetAchievement);
}

void Closet::update() {
  plat::Engine& e = engine();
  menuscreen::Pointer p(e, classWide(e).hit2d, ray, inCheck, onClick);
  if (!menutaps::backThenRelease(p, *this)) return;

  // Each button is a test of its own, in this order; the names differ, so one release acts on one
  // button at most.
  p.startThenClick("Start", *this, &Closet::Starter);
  if (p.tapped("Marisot")) {
    // Her door to the secret options is always open.
    e.sendMessage(p.hit(), "changer");
    startRoutine(secretMenu());
    menuscreen::click(object(), marisottap);
  }
  if (p.tapped("Twitter")) {
    playClick();
    e.sendMessage(p.hit(), "twitterCall");
  }
  if (p.tapped("Facebook")) {
    playClick();
    e.sendMessage(p.hit(), "facebookCall");
  }
  if (p.tapped("clothes Dress")) dress(0);
  if (p.tapped("clothes Casual")) dress(1);
  p.startThenClick("marisot charm", *this, &Closet::charms);
  if (p.tapped("clothes Idol")) dress(5);
  if (p.tapped("clothes Maid")) dress(2);
  if (p.tapped("clothes School")) dress(3);
  if (p.tapped("UnlockStuff")) {
    // The charm's reward: the school uniform, without the achievement.
    prefkeys::WhichOutfit.write(e.prefs(), 3);
    e.broadcastMessage(Marisot.get(), "change");
    playClick();
  }
  if (p.tapped("clothes Swimsuit")) dress(4);
  p.startThenClick("Credits", *this, &Closet::Credits);
  p.startThenClick("Rate", *this, &Closet::rate);
  p.startThenClick("More Games", *this, &Closet::games);
  p.startThenClick("Back", *this, &Closet::back);
  menutaps::songsAndEndings(p, *this);
}

void Closet::pie() { play(object()); }

plat::Routine Closet::charms() {
  co_await plat::wait(0.5);
  plat::Engine& e = engine();
  e.openLink("OtherGameStorePage");
  co_await plat::wait(0.5);
  prefkeys::Tunnelko.write(e.prefs(), 1);
  // The tiles under the camera show their new state at once.
  e.broadcastMessage(e.mainCamera(), "Freedom");
}

plat::Routine Closet::Starter() { return menuscreen::sceneTransition(engine(), "test Scene"); }
plat::Routine Closet::transport() { return endingscenes::transport<Closet>(engine(), &object()); }
plat::Routine Closet::back() { return menuscreen::sceneTransition(engine(), "Title"); }
plat::Routine Closet::Credits() { return menuscreen::sceneTransition(engine(), "Credits"); }
plat::Routine Closet::rate() { return menuscreen::openLinkLater(engine(), "GameStorePageAndroid"); }
plat::Routine Closet::games() { return menuscreen::openLinkLater(engine(), "MakerPageAndroid"); }

plat::Routine Closet::secretMenu() {
  // Her picture changes first; the overlay follows half a second later.
  co_await plat::wait(0.5);
  co_await menuscreen::sceneTransition(engine(), "Secret Options");
}
