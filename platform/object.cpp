#include "platform/object.h"

#include <algorithm>

#include "platform/behaviour.h"
#include "platform/engine.h"

namespace plat {

ObjRef::ObjRef(const Object* o) {
  if (o) {
    engine_ = &o->engine();
    id_ = o->id();
  }
}

Object* ObjRef::get() const { return engine_ ? engine_->byId(id_) : nullptr; }

Object::Object(Engine& engine, std::uint64_t id, std::string name)
    : engine_(&engine), id_(id), name_(std::move(name)) {}
Object::~Object() = default;

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

Quat Object::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

Vec3 Object::lossyScale() const {
  if (!parent_) return localScale;
  Vec3 p = parent_->lossyScale();
  return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

Vec3 Object::transformPoint(Vec3 local) const {
  Vec3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
  Vec3 inParent = localRotation.rotate(scaled) + localPosition;
  return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 Object::position() const { return parent_ ? parent_->transformPoint(localPosition) : localPosition; }

void Object::setPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  // Undo the parent's placement: translate, rotate back, unscale.
  Vec3 rel = parent_->rotation().inverse().rotate(world - parent_->position());
  Vec3 s = parent_->lossyScale();
  localPosition = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0};
}

void Object::setRotation(Quat world) { localRotation = parent_ ? parent_->rotation().inverse() * world : world; }

void Object::setParent(Object* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // never under its own child
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  engine_->tree().relink(*this, parent);
  if (keepWorld) {
    setPosition(pos);
    setRotation(rot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    localScale = {ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0, ps.z != 0 ? scale.z / ps.z : 0};
  }
}

AudioSource& Object::addAudio() {
  if (!audio) {
    audio.emplace();
    engine_->attachAudio(*this);
  }
  return *audio;
}

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (owner_) owner_->engine().audio().setVolume(id_, volume_);
}

void AudioSource::playOneShot(const std::string& c) {
  if (!owner_ || c.empty()) return;
  Engine& e = owner_->engine();
  e.traceEvent("sound", {{"clip", c}, {"source", owner_->name()}, {"how", "oneshot"}});
  e.audio().oneShot(id_, c, volume_);
}

void AudioSource::play() {
  if (!owner_ || clip.empty()) return;
  Engine& e = owner_->engine();
  playing_ = true;
  e.traceEvent("sound", {{"clip", clip}, {"source", owner_->name()}, {"how", "play"}});
  e.audio().play(id_, clip, loop, volume_);
}

void AudioSource::stop() {
  if (!owner_) return;
  Engine& e = owner_->engine();
  playing_ = false;
  e.traceEvent("sound", {{"clip", clip}, {"source", owner_->name()}, {"how", "stop"}});
  e.audio().stop(id_);
}

}  // namespace plat
