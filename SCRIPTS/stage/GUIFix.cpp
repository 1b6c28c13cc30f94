/*
 * Sets the frame rate target once and draws its label on every GUI pass.
 */
#include "SCRIPTS/stage/GUIFix.h"

void GUIFix::start() { engine().setTargetFrameRate(60); }

void GUIFix::onGUI() {
  engine().setGuiColor({0, 0, 0, 0});
  engine().guiLabel(0, 0, 100, 20, "Test");
}
