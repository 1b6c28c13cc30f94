#pragma once
// Runs on: "Title" (the object "STEAM", kept for the run).
// Stands in for the desktop store's integration object "STEAM". It keeps a single copy for the run:
// every title visit brings a new one, which goes at once when the first is still there. It answers
// nothing; the store's own service would receive "achievementGet".
#include "platform/engine.h"

class DesktopStore : public plat::Behaviour {
 public:
  void awake() override;
  static void describe(plat::ClassBuilder<DesktopStore>&) {}
};
