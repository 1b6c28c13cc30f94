#pragma once
// A handle on one component of an object: the object's handle plus which component, resolved on every
// use. It reads as null once the object is gone or no longer has that component, so a behaviour may
// keep one into another object without outliving it. Hold these, never a raw component pointer.
//
//   plat::ComponentRef<plat::TextLabel> plate = names;   // from an ObjRef or an Object*
//   if (auto* t = plate.get()) t->text = "";
#include <optional>

#include "platform/object.h"

namespace plat {

template <class C>
struct ComponentSlot;
template <>
struct ComponentSlot<SpriteRenderer> {
  static constexpr auto member = &Object::sprite;
};
template <>
struct ComponentSlot<TextLabel> {
  static constexpr auto member = &Object::text;
};
template <>
struct ComponentSlot<AudioSource> {
  static constexpr auto member = &Object::audio;
};
template <>
struct ComponentSlot<BoxCollider2D> {
  static constexpr auto member = &Object::collider;
};
template <>
struct ComponentSlot<ParticleEmitter> {
  static constexpr auto member = &Object::particles;
};
template <>
struct ComponentSlot<Camera> {
  static constexpr auto member = &Object::camera;
};

template <class C>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(ObjRef owner) : owner_(owner) {}         // NOLINT: an object's handle converts
  ComponentRef(const Object* owner) : owner_(owner) {}  // NOLINT: so does a plain object

  C* get() const {
    Object* o = owner_.get();
    if (!o) return nullptr;
    std::optional<C>& slot = o->*ComponentSlot<C>::member;
    return slot ? &*slot : nullptr;
  }
  C* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  const ObjRef& owner() const { return owner_; }

 private:
  ObjRef owner_;
};

}  // namespace plat
