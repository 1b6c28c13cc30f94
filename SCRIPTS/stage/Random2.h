#pragma once
// Runs on: no scene; registered so that a scene may still name it.
// Shows one of sixteen pictures, drawn at random when its object starts.
#include "platform/engine.h"

class Random2 : public plat::Behaviour {
 public:
  plat::SpriteRenderer* spot1tex = nullptr;  // its own sprite, fetched at start
  plat::Sprite b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15, b16;

  void start() override;

  static void describe(plat::ClassBuilder<Random2>& c);
};
