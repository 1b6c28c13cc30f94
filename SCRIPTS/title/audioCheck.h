#pragma once
// Runs on: "Title" and the "In Scene Menu" template.
// The volume icon of an "audio" button: shows the picture of the stored VolumeStep every frame.
#include "platform/engine.h"

class audioCheck : public plat::Behaviour {
 public:
  plat::SpriteRenderer* myRenderer = nullptr;  // its own
  plat::Sprite tex1, tex2, tex3, tex4;         // for the volumes 1, 0.7, 0.4 and 0

  void start() override;
  void update() override;

  static void describe(plat::ClassBuilder<audioCheck>& c);
};
