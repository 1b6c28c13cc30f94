/*
 * Runs the title screen and fills the class-wide record that outlives it. start() applies
 * first-run settings and stores the overlay, menu and rewind templates; classWide() can take the
 * same names from the content when no title has started. After that update() turns each released
 * tap into a sound, a preference change, a message or a routine, and most routines lead to another
 * scene.
 */
#include "SCRIPTS/title/TitleMenu.h"

#include "SCRIPTS/menus/MenuScreen.h"
#include "SCRIPTS/shared/PrefKeys.h"
#include "SCRIPTS/shared/VolumeStep.h"

void TitleMenu::describe(plat::ClassBuilder<TitleMenu>& c) {
  c.field("clickSound", &TitleMenu::clickSound)
      .field("Languages", &TitleMenu::Languages)
      .field("transfer2", &TitleMenu::transfer2)
      .field("menu2", &TitleMenu::menu2)
      .field("rewind2", &TitleMenu::rewind2)
      .field("whichPlatform", &TitleMenu::whichPlatform)
      .field("onClick", &TitleMenu::onClick)
      .field("inCheck", &TitleMenu::inCheck)
      .field("insObj", &TitleMenu::insObj)
      .field("cow", &TitleMenu::cow)
      .field("ray", &TitleMenu::ray)
      .field("countdown", &TitleMenu::countdown);
  c.message("sendPlatform", &TitleMenu::sendPlatform);
}

namespace {

// The TitleMenu fields of the title scene's file, wherever in its tree the controller sits.
void readTitleTemplates(plat::Content& content, TitleMenu::ClassWide& cw) {
  if (!content.hasScene("Title")) return;
  const plat::SceneDesc* title = nullptr;
  try {
    title = &content.scene("Title");
  } catch (const plat::ContentError&) {
    return;  // loading the title reports it
  }
  auto take = [&](const plat::BehaviourDesc& b) {
    for (auto& [field, raw] : b.fields) {
      // Each of the three fields names one template, so lists and values without exactly one item
      // are passed over.
      if (raw.list || raw.items.size() != 1) continue;
      if (field == "transfer2") cw.transfer.name = raw.items[0];
      if (field == "menu2") cw.menu.name = raw.items[0];
      if (field == "rewind2") cw.rewind.name = raw.items[0];
    }
  };
  // A lambda has no name to call itself by, so it is handed itself as `self`; the written return
  // type is what allows the call inside its own body.
  auto visit = [&](auto& self, const plat::ObjectDesc& o) -> void {
    for (auto& b : o.behaviours)
      if (b.cls == "TitleMenu") take(b);
    for (auto& c : o.children) self(self, c);
  };
  for (auto& o : title->objects) visit(visit, o);
}

}  // namespace

TitleMenu::ClassWide& TitleMenu::classWide(plat::Engine& e) {
  ClassWide& cw = e.classWide<ClassWide>();
  if (!cw.templatesRead) {
    // Set before the reading, so a content folder without a usable title is tried once and not at
    // every call; the names then stay empty until a title's start() fills them.
    cw.templatesRead = true;
    readTitleTemplates(e.content(), cw);
  }
  return cw;
}

void TitleMenu::start() {
  plat::Engine& e = engine();
  auto& prefs = e.prefs();
  ClassWide& cw = classWide(e);

  // A new installation starts at full volume.
  if (prefkeys::VolumeCheck.read(prefs) == 0) {
    prefkeys::VolumeCheck.write(prefs, 1);
    prefkeys::Volume.write(prefs, 1.0f);
    e.setListenerVolume(1.0f);
  }
  // The language is asked for once; the flag is set now, so quitting without a pick keeps English.
  if (prefkeys::FirstTime.read(prefs) == 0) {
    playClick();
    insObj = e.instantiate(Languages, {});
    prefkeys::FirstTime.write(prefs, 1);
  }
  prefkeys::WhichOne.write(prefs, 1);
  cw.menu = menu2;
  cw.transfer = transfer2;
  // Brings back the level chosen in an earlier run, say 0.4; on a new installation it repeats the
  // 1.0 just stored.
  e.setListenerVolume(prefkeys::Volume.read(prefs));
  cw.rewind = rewind2;
  // The sign-in request goes out once per installation; nothing in the game answers it.
  if (prefkeys::FirstAttempt.read(prefs) == 0 && !cw.firstAttempt2) {
    // The preference stops later runs from sending again, and the class-wide flag stops this run
    // even if the preference reads 0 once more.
    prefkeys::FirstAttempt.write(prefs, 1);
    cw.firstAttempt2 = true;
    e.sendMessage(&object(), "connectMe");
  }
}

void TitleMenu::playClick() { menuscreen::click(object(), clickSound); }

void TitleMenu::update() {
  plat::Engine& e = engine();
  ClassWide& cw = classWide(e);
  menuscreen::Pointer p(e, cw.hit2d, ray, inCheck, onClick);
  if (p.back()) e.quit();
  // Everything below acts on the frame of the release only; the back key above is tested on every
  // frame.
  if (!p.released()) return;
  // Each button is a test of its own, in this order, not an else-chain.
  auto& prefs = e.prefs();
  p.startThenClick("Start", *this, &TitleMenu::Starter);
  if (p.tapped("Language")) {
    playClick();
    insObj = e.instantiate(Languages, {});
  }
  if (p.tapped("English")) {
    playClick();
    // The codes 0, 1 and 2 are the ones the intro card switches on. The choice is stored before
    // back() reloads the title, so the new title finds it.
    prefkeys::Language.write(prefs, 0);
    startRoutine(back());
  }
  if (p.tapped("French")) {
    playClick();
    prefkeys::Language.write(prefs, 1);
    startRoutine(back());
  }
  if (p.tapped("Spanish")) {
    playClick();
    prefkeys::Language.write(prefs, 2);
    startRoutine(back());
  }
  if (p.tapped("Achievements")) {
    playClick();
    e.sendMessage(whichPlatform.get(), "Achievements");
  }
  if (p.tapped("audio")) {
    playClick();
    volumestep::advance(e);
  }
  p.startThenClick("Credits", *this, &TitleMenu::Credits);
  p.startThenClick("Closet", *this, &TitleMenu::Closet);
  p.startThenClick("Marisot", *this, &TitleMenu::LiveMarisot);
  p.startThenClick("Endings", *this, &TitleMenu::Endings);
  p.startThenClick("Rate", *this, &TitleMenu::rate);
  p.startThenClick("More Games", *this, &TitleMenu::games);
  p.startThenClick("Back", *this, &TitleMenu::back);
  if (p.tapped("Feedback Do Not Rate")) {
    // The prompt is the button's parent. It is remembered in `cow` because hit2d follows the
    // pointer and may name something else before destroyMe() has finished waiting.
    cow = cw.hit2d ? cw.hit2d->parent() : nullptr;
    startRoutine(destroyMe());
    playClick();
  }
}

plat::Routine TitleMenu::Starter() { return menuscreen::sceneTransition(engine(), "test Scene"); }
// Serves the language buttons as well as "Back": loading the title again also does away with the
// chooser.
plat::Routine TitleMenu::back() { return menuscreen::sceneTransition(engine(), "Title"); }
plat::Routine TitleMenu::Credits() { return menuscreen::sceneTransition(engine(), "Credits"); }
plat::Routine TitleMenu::Closet() { return menuscreen::sceneTransition(engine(), "Outfits"); }
plat::Routine TitleMenu::LiveMarisot() { return menuscreen::sceneTransition(engine(), "test"); }
plat::Routine TitleMenu::Endings() { return menuscreen::sceneTransition(engine(), "Endings"); }

plat::Routine TitleMenu::rate() {
  co_await plat::wait(0.5);
  ClassWide& cw = classWide(engine());
  // Code 2 matches neither branch and opens nothing. Until sendPlatform() has been called the code
  // is 0, which means the Android page.
  if (cw.whichPlatform2 == 0)
    engine().openLink("GameStorePageAndroid");
  else if (cw.whichPlatform2 == 1)
    engine().openLink("GameStorePageApple");
}

plat::Routine TitleMenu::games() {
  co_await plat::wait(0.5);
  ClassWide& cw = classWide(engine());
  if (cw.whichPlatform2 == 0)
    engine().openLink("BrandPageAndroid");
  else if (cw.whichPlatform2 == 1)
    engine().openLink("MakerPageApple");
}

plat::Routine TitleMenu::destroyMe() {
  // Out of view at once; removed, with the button inside it, a moment later.
  if (plat::Object* prompt = cow.get()) {
    plat::Vec3 p = prompt->position();
    prompt->setPosition({p.x, p.y - 1000, p.z});
  }
  co_await plat::wait(0.5);
  // The reference is followed again after the wait, so no plain pointer is held across it.
  engine().destroy(cow.get());
}

void TitleMenu::sendPlatform(int c) { classWide(engine()).whichPlatform2 = c; }
