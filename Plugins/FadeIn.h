#pragma once
// Runs on: the "Transfer" template, placed by every scene change.
// The scene-change overlay: eight pieces fade in over the old scene, the overlay lives through the
// load, fades out over the new scene, records the ending reached last and removes itself.
#include "platform/engine.h"

class FadeIn : public plat::Behaviour {
 public:
  struct ClassWide {
    plat::ObjRef myself;  // the overlay that started last
  };
  static ClassWide& classWide(plat::Engine& e) { return e.classWide<ClassWide>(); }

  plat::ObjRef one, two, three, four, five, six, seven, eight;  // the pieces
  float fade = 0;                                               // the alpha applied to the pieces

  void start() override;
  void update() override;
  virtual plat::Routine fadeInAndOut();

  static void describe(plat::ClassBuilder<FadeIn>& c);

 protected:
  // Writes `fade` into the alpha of every piece's material colour.
  virtual void applyFade();
};
