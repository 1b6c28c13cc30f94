#pragma once
// Used by: the stage and story classes (a helper, not a class of its own).
// Small helpers for what the stage classes do to objects' pictures.
#include "platform/object.h"

namespace stage {

// Sets the alpha of an object's material colour, keeping red, green and blue. A text object's colour
// carries its alpha.
inline void setMaterialAlpha(plat::Object* o, float alpha) {
  if (!o) return;
  if (o->sprite)
    o->sprite->material.a = alpha;
  else if (o->text)
    o->text->color.a = alpha;
}

}  // namespace stage
