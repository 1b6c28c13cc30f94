#include "SCRIPTS/menus/checkboxScript.h"

#include "SCRIPTS/shared/PrefKeys.h"

void checkboxScript::describe(plat::ClassBuilder<checkboxScript>& c) {
  c.field("checked", &checkboxScript::checked)
      .field("whichEnding", &checkboxScript::whichEnding)
      .field("which", &checkboxScript::which);
}

void checkboxScript::start() {
  if (whichEnding < 1 || whichEnding > prefkeys::kEndingCount) return;
  plat::Engine& e = engine();
  const int seen = prefkeys::Ending.read(e.prefs(), whichEnding);
  if (which != 0) {
    // Any stored value but 0 keeps the label; only the tick and the replay ask for exactly 1.
    tm = object().text ? &*object().text : nullptr;
    if (seen == 0) {
      if (tm) tm->text = "";
      e.removeBehaviour(this);
    }
    return;
  }
  if (seen == 1) {
    if (object().sprite) object().sprite->picture = checked.name;
    e.removeBehaviour(this);
  }
}
