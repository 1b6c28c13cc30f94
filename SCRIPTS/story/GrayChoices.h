#pragma once
// Runs on: the choice panel templates of the story scenes ("prologue choices", "cafe choices", ...).
// Greys a choice label when it starts if every choice behind it has been taken, then removes
// itself: a label already on screen never changes.
#include "platform/engine.h"

class GrayChoices : public plat::Behaviour {
 public:
  plat::TextLabel* tm = nullptr;  // its own label
  plat::Color gray;               // the colour of an explored choice
  int whichOne = 0;               // the row of the table: which choices lie behind the label

  void start() override;

  static void describe(plat::ClassBuilder<GrayChoices>& c);
};
