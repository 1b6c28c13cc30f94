#pragma once
// Runs on: no scene; registered so that a scene may still name it.
// Kept so that scenes may still carry it: it holds an address and fetches nothing.
#include <string>

#include "platform/engine.h"

class FreeCheck : public plat::Behaviour {
 public:
  // One copy for the whole run, kept across scene loads.
  struct ClassWide {
    std::string www;  // what a download of `url` would have brought; nothing downloads
  };
  static ClassWide& classWide(plat::Engine& e) { return e.classWide<ClassWide>(); }

  std::string url;

  void start() override;

  static void describe(plat::ClassBuilder<FreeCheck>& c) { c.field("url", &FreeCheck::url); }
};
