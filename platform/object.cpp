/*
 * Works out where an object stands in the world from its local values and its chain of parents,
 * and passes sound calls on to the audio backend. The transform setters change local values and
 * mark the subtree stale through markMoved; the world getters call placeInWorld, which first
 * brings stale ancestors up to date. The kept placement stays right only if a change of local
 * values or parent is followed by markMoved. An AudioSource reaches the backend through its owner,
 * so it stays silent until addAudio has attached it.
 */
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
// Defined here, where Behaviour is a complete type, because destroying behaviours_ deletes through
// unique_ptr.
Object::~Object() = default;

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::markMoved() {
  // An out-of-date object has out-of-date children already: a placement is worked out parent first.
  if (moved_) return;
  moved_ = true;
  for (auto& q : quads_) q.valid = false;
  for (Object* c : children_) c->markMoved();
}

void Object::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markMoved();
}
void Object::setLocalRotation(Quat r) {
  localRotation_ = r;
  markMoved();
}
void Object::setLocalScale(Vec3 s) {
  localScale_ = s;
  markMoved();
}

void Object::placeInWorld() const {
  if (!moved_) return;
  if (parent_) {
    parent_->placeInWorld();
    worldPosition_ = parent_->transformPoint(localPosition_);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    Vec3 p = parent_->worldScale_;
    worldScale_ = {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  moved_ = false;
}

Quat Object::rotation() const {
  placeInWorld();
  return worldRotation_;
}

Vec3 Object::lossyScale() const {
  placeInWorld();
  return worldScale_;
}

// Climbs the chain by local values, not the kept placement, so placeInWorld can use it on the
// parent. The order is scale, rotate, move: with scale 2, a quarter turn about z and position (10,
// 0, 0), local (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
Vec3 Object::transformPoint(Vec3 local) const {
  Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
  Vec3 inParent = localRotation_.rotate(scaled) + localPosition_;
  return parent_ ? parent_->transformPoint(inParent) : inParent;
}

std::array<Vec2, 4> Object::worldQuad(Vec2 size, Vec2 offset) const {
  placeInWorld();  // from here on a move marks the kept corners out of date
  auto same = [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; };
  for (auto& q : quads_)
    if (q.valid && same(q.size, size) && same(q.offset, offset)) return q.corners;
  float hw = size.x / 2, hh = size.y / 2;
  const Vec3 c[4] = {{offset.x - hw, offset.y - hh, 0},
                     {offset.x + hw, offset.y - hh, 0},
                     {offset.x + hw, offset.y + hh, 0},
                     {offset.x - hw, offset.y + hh, 0}};
  // The older rectangle drops out. Two rectangles asked for in turn both keep hitting; a third
  // pushes one out.
  quads_[1] = quads_[0];
  KeptQuad& q = quads_[0];
  for (int i = 0; i < 4; ++i) {
    Vec3 w = transformPoint(c[i]);
    q.corners[i] = {w.x, w.y};
  }
  q.size = size;
  q.offset = offset;
  q.valid = true;
  return q.corners;
}

Vec3 Object::position() const {
  placeInWorld();
  return worldPosition_;
}

void Object::setPosition(Vec3 world) {
  if (!parent_) {
    setLocalPosition(world);
    return;
  }
  // Undo the parent's placement: translate, rotate back, unscale.
  Vec3 rel = parent_->rotation().inverse().rotate(world - parent_->position());
  // With an unrotated parent at (10, 0, 0) scaled by 2, world (14, 0, 0) gives rel.x 4 and local x
  // 2. An axis scaled to 0 gets local 0 instead of a division by zero.
  Vec3 s = parent_->lossyScale();
  setLocalPosition({s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0});
}

void Object::setRotation(Quat world) { setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world); }

void Object::setParent(Object* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // never under its own child
  // Must be read before relink, while parent_ is still the old parent. Without keepWorld the local
  // values stay as they are, so the object may jump.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  engine_->tree().relink(*this, parent);
  markMoved();
  if (keepWorld) {
    setPosition(pos);
    setRotation(rot);
    // A world scale of 3 under a parent scaled by 2 becomes local 1.5.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    setLocalScale({ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0, ps.z != 0 ? scale.z / ps.z : 0});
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
  // Without an owner the volume is only stored; play and playOneShot pass it on later.
  if (owner_) owner_->engine().audio().setVolume(id_, volume_);
}

void AudioSource::playOneShot(const std::string& c) {
  // Leaves playing_ alone, so isPlaying answers for play() and not for one-shots.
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
