#pragma once
// Used by: "Credits", "Outfits" and the gallery "Endings" (a helper, not a class of its own).
// The sixteen endings by their number: the jump button that replays each one and the scene it loads.
// The credits and the closet controllers both serve these buttons, on their own screens and as the
// gallery's controller:
//
//   on release, after the screen's other buttons:
//     if (endingscenes::jumpTapped(p, engine().prefs())) { click; startRoutine(transport()); }
//   plat::Routine Screen::transport() { return endingscenes::transport<Screen>(engine(), &object()); }
#include <array>
#include <string>
#include <string_view>

#include "SCRIPTS/menus/MenuScreen.h"
#include "SCRIPTS/shared/PrefKeys.h"
#include "platform/engine.h"

namespace endingscenes {

struct Row {
  const char* button;  // the jump button's object name
  const char* scene;   // the ending scene it loads
};

// Row n-1 is ending n: the game's own numbering, not the order of the arcs.
inline constexpr std::array<Row, prefkeys::kEndingCount> kTable{{
    {"ending1", "Scene - Idol Ending"},
    {"ending2", "Scene - Normal Guy Ending"},
    {"ending3", "Scene - Hospital Ending"},
    {"ending4", "Scene - Otaku Ending"},
    {"ending5", "Scene - Duo Ending"},
    {"ending6", "Scene - Insanity Ending"},
    {"ending7", "Scene - Slave Ending"},
    {"ending8", "Scene - Loser Ending"},
    {"ending9", "Scene2 - Best Friends Ending"},
    {"ending10", "Scene2 - Ignored Ending"},
    {"ending11", "Scene2 - Jail Ending"},
    {"ending12", "Scene2 - Marisot Murder Ending"},
    {"ending13", "Scene4 - Lovers Ending"},
    {"ending14", "Scene4 - Yandere Ending"},
    {"ending15", "Scene4 - Evil Time Machine Ending"},
    {"ending16", "Scene4 - Good Time Machine Ending"},
}};

// The ending of a jump button's name; 0 for any other name.
inline int endingOfButton(std::string_view name) {
  for (int n = 1; n <= prefkeys::kEndingCount; ++n)
    if (name == kTable[n - 1].button) return n;
  return 0;
}

// A ButtonTap on the jump button of an ending already seen (its key exactly 1). An unseen ending's
// button does nothing, not even a click.
inline bool jumpTapped(const menuscreen::Pointer& p, const plat::PreferenceStore& prefs) {
  for (int n = 1; n <= prefkeys::kEndingCount; ++n)
    if (p.tapped(kTable[n - 1].button) && prefkeys::Ending.read(prefs, n) == 1) return true;
  return false;
}

// The replay: the overlay, half a second, then the ending of the button pressed last on `screen`'s
// controller. The name is read when the wait is over, so a press elsewhere meanwhile decides what
// loads (or that nothing does).
template <class Screen>
plat::Routine transport(plat::Engine& e, plat::ObjRef screen) {
  e.instantiate(TitleMenu::classWide(e).transfer, {});
  co_await plat::wait(0.5);
  const Screen* s = screen ? screen->template behaviour<Screen>() : nullptr;
  if (!s) co_return;
  if (int n = endingOfButton(s->onClick)) e.loadScene(kTable[n - 1].scene);
}

}  // namespace endingscenes
