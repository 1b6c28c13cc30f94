/*
 * Keeps each object alive through one map from id to unique_ptr, while the root list, the child
 * lists and the behaviour map hold plain pointers beside it. An object or behaviour therefore
 * leaves those lists before the pointer that owns it goes. Any change to the tree's shape drops
 * the cached walk, and order() builds it again on the next call.
 */
#include "platform/scene_tree.h"

#include <algorithm>

#include "platform/behaviour.h"

namespace plat {

Object* SceneTree::create(const std::string& name, Object* parent) {
  auto obj = std::make_unique<Object>(engine_, nextId_++, name);
  Object* o = obj.get();
  objects_[o->id()] = std::move(obj);
  order_.reset();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    roots_.push_back(o);
  }
  return o;
}

Object* SceneTree::byId(std::uint64_t id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second.get();
}

void SceneTree::unlink(Object& o) {
  order_.reset();
  if (o.parent_) {
    auto& sib = o.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
  }
}

void SceneTree::relink(Object& o, Object* parent) {
  // unlink finds the old sibling list through parent_, so it runs before parent_ is overwritten.
  unlink(o);
  o.parent_ = parent;
  if (parent)
    parent->children_.push_back(&o);
  else
    roots_.push_back(&o);
}

void SceneTree::erase(Object& o) {
  unlink(o);
  for (auto& b : o.behaviours_) behaviours_.erase(b->id_);
  objects_.erase(o.id());
  ++removals_;
}

void SceneTree::clear() {
  behaviours_.clear();
  roots_.clear();
  removals_ += objects_.size();
  objects_.clear();
  order_.reset();
}

Behaviour* SceneTree::addBehaviour(Object& o, std::unique_ptr<Behaviour> b, const ClassInfo* info) {
  b->object_ = &o;
  b->info_ = info;
  // The counter only rises, so an id held elsewhere can't find a later behaviour.
  b->id_ = nextBehaviourId_++;
  Behaviour* raw = b.get();
  behaviours_[raw->id_] = raw;
  o.behaviours_.push_back(std::move(b));
  return raw;
}

Behaviour* SceneTree::behaviour(std::uint64_t id) const {
  auto it = behaviours_.find(id);
  return it == behaviours_.end() ? nullptr : it->second;
}

void SceneTree::eraseBehaviour(Behaviour& b) {
  behaviours_.erase(b.id_);
  auto& v = b.object_->behaviours_;
  // This frees b, so its id and object are read before, and b must not be used afterwards.
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == &b; }), v.end());
}

std::shared_ptr<const std::vector<SceneTree::Visit>> SceneTree::order() const {
  if (order_) return order_;
  auto list = std::make_shared<std::vector<Visit>>();
  list->reserve(objects_.size());
  forEach([&](Object* o) { list->push_back({o->id(), o}); });
  order_ = std::move(list);
  return order_;
}

}  // namespace plat
