#pragma once
// Runs on: the endings gallery, "Endings".
// One entry of the endings gallery for one ending. A label entry keeps its scene text once the ending
// was reached and goes blank before; a tick entry shows the tick once the ending's key reads exactly
// 1. Each decides once, when the gallery is loaded.
#include "platform/engine.h"

class checkboxScript : public plat::Behaviour {
 public:
  plat::Sprite checked;           // the tick a tick entry shows for a seen ending
  int whichEnding = 0;            // 1 to 16
  int which = 0;                  // 0: a tick entry (sprite); otherwise a label entry (text)
  plat::TextLabel* tm = nullptr;  // its own label, for a label entry

  void start() override;

  static void describe(plat::ClassBuilder<checkboxScript>& c);
};
