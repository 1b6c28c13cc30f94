#pragma once
// Used by: every menu screen's controller (a helper, not a class of its own).
// What every menu screen's controller does the same way: the per-frame pointer pick and press, the
// ButtonTap test on release, the click, the scene change behind the overlay and the delayed link.
// Each controller keeps its own fields (`ray`, `inCheck`, `onClick`) and its own class-wide `hit2d`;
// these helpers only work on them.
//
//   void Screen::update() {
//     menuscreen::Pointer p(engine(), classWide(engine()).hit2d, ray, inCheck, onClick);
//     if (p.back()) { startRoutine(back()); menuscreen::click(object(), clickSound); }
//     if (!p.released()) return;
//     if (p.tapped("Start")) { startRoutine(Starter()); menuscreen::click(object(), clickSound); }
//     ...
//   }
//   plat::Routine Screen::back() { return menuscreen::sceneTransition(engine(), "Title"); }
#include <string>
#include <string_view>

#include "SCRIPTS/title/TitleMenu.h"
#include "platform/engine.h"

namespace menuscreen {

// One frame of a screen's pointer. Constructing it makes the pick (kept in `hit2d`, the pointer's
// world point in `ray`) and, when the button went down over an object, remembers that object's name.
class Pointer {
 public:
  Pointer(plat::Engine& e, plat::ObjRef& hit2d, plat::Vec3& ray, int& inCheck, std::string& onClick)
      : engine_(e), hit2d_(hit2d), onClick_(onClick) {
    ray = e.pointerWorld();
    hit2d = e.pick(ray);
    if (e.input().down) {
      inCheck = 1;
      // A press over nothing keeps the name of the last press.
      if (plat::Object* hit = hit2d.get()) onClick = hit->name();
    }
  }

  // The back key went down this frame.
  bool back() const { return engine_.input().back; }
  // The button came up over an object: the button tests run. Over nothing, nothing happens.
  bool released() const { return engine_.input().up && hit2d_.get(); }
  // The ButtonTap: the object under the pointer now is the one the press began on, and it is `button`.
  // Each test reads the pick and the remembered name afresh, so the tests stay independent.
  bool tapped(std::string_view button) const {
    plat::Object* hit = hit2d_.get();
    return hit && hit->name() == onClick_ && hit->name() == button;
  }
  plat::Object* hit() const { return hit2d_.get(); }
  // The commonest button: on its tap the screen starts one of its routines, then clicks.
  template <class Screen>
  void startThenClick(std::string_view button, Screen& screen, plat::Routine (Screen::*routine)()) const {
    if (!tapped(button)) return;
    screen.startRoutine((screen.*routine)());
    screen.playClick();
  }

 private:
  plat::Engine& engine_;
  plat::ObjRef& hit2d_;
  const std::string& onClick_;
};

// A one-shot on the controller's own sound source, the one its jukebox also plays on.
inline void click(plat::Object& self, const plat::Sound& clip) {
  if (self.audio) self.audio->playOneShot(clip.name);
}

// The scene change of a menu button: the overlay fades in and survives the load, which comes half a
// second later. Nothing blocks taps meanwhile; each tap places an overlay of its own.
inline plat::Routine sceneTransition(plat::Engine& e, std::string scene) {
  e.instantiate(TitleMenu::classWide(e).transfer, {});
  co_await plat::wait(0.5);
  e.loadScene(scene);
}

// In the desktop store build (platform code 2), an achievement goes to the store's object "STEAM", if it
// is there; nothing in the game answers it.
inline void tellDesktopStore(plat::Engine& e, int platformCode, int achievement) {
  if (platformCode != 2) return;
  if (plat::Object* store = e.find("STEAM")) e.sendMessage(store, "achievementGet", achievement);
}

// An outside link opens half a second after its button, with no overlay.
inline plat::Routine openLinkLater(plat::Engine& e, std::string kind) {
  co_await plat::wait(0.5);
  e.openLink(kind);
}

}  // namespace menuscreen
