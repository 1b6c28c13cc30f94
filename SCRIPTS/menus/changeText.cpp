/*
 * Compares the "supported" key with 1 at start, on each update and on "changer", and writes the
 * label when it matches.
 */
#include "SCRIPTS/menus/changeText.h"

#include "SCRIPTS/shared/PrefKeys.h"

void changeText::describe(plat::ClassBuilder<changeText>& c) { c.message("changer", &changeText::changer); }

void changeText::showIfSupported() {
  if (tm && prefkeys::Supported.read(engine().prefs()) == 1) tm->text = "Secret Options";
}

void changeText::start() {
  tm = object().text ? &*object().text : nullptr;
  showIfSupported();
}

void changeText::update() { showIfSupported(); }

void changeText::changer() {
  // Fetched again, so the message does not depend on start having found the label.
  tm = object().text ? &*object().text : nullptr;
  showIfSupported();
}
