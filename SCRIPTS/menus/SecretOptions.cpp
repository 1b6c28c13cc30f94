/*
 * Runs the touch-effect settings screen by turning releases over named objects into stored
 * choices, scene changes and links. Each frame update() makes one pointer pick, lets the shared
 * helper deal with the back key, and tests the buttons only when a release landed on an object. A
 * size or colour tap first writes its preference and then calls announceChoice(), so whatever
 * shows the choice finds the new value already stored.
 */
#include "SCRIPTS/menus/SecretOptions.h"

#include "SCRIPTS/menus/EndingSceneTable.h"
#include "SCRIPTS/menus/MenuScreen.h"
#include "SCRIPTS/menus/MenuTaps.h"
#include "SCRIPTS/shared/PrefKeys.h"
#include "SCRIPTS/title/TitleMenu.h"

namespace {

constexpr int kSecretOptionsAchievement = 30;

}  // namespace

void SecretOptions::describe(plat::ClassBuilder<SecretOptions>& c) {
  c.field("ray", &SecretOptions::ray)
      .field("clickSound", &SecretOptions::clickSound)
      .field("inCheck", &SecretOptions::inCheck)
      .field("onClick", &SecretOptions::onClick)
      .field("support", &SecretOptions::support)
      .field("obj1", &SecretOptions::obj1)
      .field("obj2", &SecretOptions::obj2)
      .field("obj3", &SecretOptions::obj3)
      .field("obj4", &SecretOptions::obj4);
  c.message("Starter", &SecretOptions::Starter)
      .message("transport", &SecretOptions::transport)
      .message("back", &SecretOptions::back)
      .message("secretMenu", &SecretOptions::secretMenu)
      .message("Credits", &SecretOptions::Credits)
      .message("rate", &SecretOptions::rate)
      .message("games", &SecretOptions::games)
      .message("follow", &SecretOptions::follow);
}

void SecretOptions::start() {
  plat::Engine& e = engine();
  // Looked up once, replacing whatever the field held; when no such object is found the reference
  // is empty and announceChoice() passes over it.
  obj1 = e.find("FingerTouch");
  // This screen reads the title's copy of the platform code.
  menuscreen::tellDesktopStore(e, TitleMenu::classWide(e).whichPlatform2, kSecretOptionsAchievement);
}

// The shared tap helpers call this on the controller from outside the class, so it has to stay
// public.
void SecretOptions::playClick() { menuscreen::click(object(), clickSound); }

void SecretOptions::announceChoice() {
  plat::Engine& e = engine();
  // Each reference is resolved at the moment of the tap, so an empty one is skipped while the
  // others still get the message.
  for (plat::ObjRef* shown : {&obj1, &obj3, &obj4})
    if (plat::Object* o = shown->get()) e.broadcastMessage(o, "chooser");
  playClick();
}

void SecretOptions::update() {
  plat::Engine& e = engine();
  menuscreen::Pointer p(e, classWide(e).hit2d, ray, inCheck, onClick);
  // The back key is handled inside this call, so it works in frames without a release too;
  // returning any earlier would lose it.
  if (!menutaps::backThenRelease(p, *this)) return;

  // Each button is a test of its own; the names differ, so one release acts on one button at most.
  auto& prefs = e.prefs();
  p.startThenClick("Start", *this, &SecretOptions::Starter);
  static const char* const kSizeButtons[] = {"1", "2", "3", "4"};
  static const char* const kColourButtons[] = {"5", "6", "7", "8"};
  for (int level = 1; level <= 4; ++level) {
    if (p.tapped(kSizeButtons[level - 1])) {
      // The level is the button's own number: "3" sits at index 2 and stores 3.
      prefkeys::Chooser1.write(prefs, level);
      announceChoice();
    }
  }
  for (int colour = 1; colour <= 4; ++colour) {
    if (p.tapped(kColourButtons[colour - 1])) {
      // Colours are stored as 1 to 4, not under the button's number: "7" sits at index 2, so
      // colour 3 is written.
      prefkeys::Chooser2.write(prefs, colour);
      announceChoice();
    }
  }
  p.startThenClick("Credits", *this, &SecretOptions::Credits);
  p.startThenClick("Rate", *this, &SecretOptions::rate);
  p.startThenClick("More Games", *this, &SecretOptions::games);
  menutaps::supportDoor(p, *this, support);
  p.startThenClick("Back", *this, &SecretOptions::back);
  p.startThenClick("Follow", *this, &SecretOptions::follow);
}

plat::Routine SecretOptions::Starter() { return menuscreen::sceneTransition(engine(), "test Scene"); }
// Nothing on this screen starts it: it has no ending buttons.
plat::Routine SecretOptions::transport() { return endingscenes::transport<SecretOptions>(engine(), &object()); }
plat::Routine SecretOptions::back() { return menuscreen::sceneTransition(engine(), "Title"); }
// Loads the scene this controller already runs in; supportDoor() starts it once the supported
// preference reads 1.
plat::Routine SecretOptions::secretMenu() { return menuscreen::sceneTransition(engine(), "Secret Options"); }
plat::Routine SecretOptions::Credits() { return menuscreen::sceneTransition(engine(), "Credits"); }
plat::Routine SecretOptions::rate() { return menuscreen::openLinkLater(engine(), "GameStorePageAndroid"); }
plat::Routine SecretOptions::games() { return menuscreen::openLinkLater(engine(), "MakerPageAndroid"); }
plat::Routine SecretOptions::follow() { return menuscreen::openLinkLater(engine(), "MakerSocialPage"); }
