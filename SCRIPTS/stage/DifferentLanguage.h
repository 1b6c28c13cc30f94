#pragma once
// Runs on: the labels of every screen and story scene, and of the templates they place.
// Gives a text label its French or Spanish text and size when it is created; the copy with
// `rewinder` set also relabels the "Skip" button.
#include <string>

#include "platform/engine.h"

class DifferentLanguage : public plat::Behaviour {
 public:
  std::string french;  // backslash-n stands for a line break; empty keeps the editor text
  int frenchSize = 0;  // 0 keeps the editor size
  std::string spanish;
  int spanishSize = 0;
  bool rewinder = false;
  plat::TextLabel* cow = nullptr;  // its own label

  void awake() override;

  static void describe(plat::ClassBuilder<DifferentLanguage>& c);
};
