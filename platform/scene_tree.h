#pragma once
// The running scene's objects: who owns them, the tree of parents and children, and the behaviours by
// id. Records elsewhere (routines, invocations, starts) hold ids and look them up here, so that a
// removed object or behaviour is simply not found.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object.h"

namespace plat {

class Engine;
struct ClassInfo;

class SceneTree {
 public:
  explicit SceneTree(Engine& engine) : engine_(engine) {}
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  // A new object, the last child of `parent` (or the last root).
  Object* create(const std::string& name, Object* parent);
  Object* byId(std::uint64_t id) const;
  const std::vector<Object*>& roots() const { return roots_; }
  std::size_t size() const { return objects_.size(); }
  // Moves an object under another parent (null: a root), last among its new siblings.
  void relink(Object& o, Object* parent);
  // Unlinks and frees one object; its children must be gone already.
  void erase(Object& o);
  // Frees every object at once (the engine's end).
  void clear();

  Behaviour* addBehaviour(Object& o, std::unique_ptr<Behaviour> b, const ClassInfo* info);
  // Null once it was taken off its object or its object is gone.
  Behaviour* behaviour(std::uint64_t id) const;
  // Takes a behaviour off its object and frees it.
  void eraseBehaviour(Behaviour& b);

  // Every object, parents before their children, as the tree is now. The list is kept until the tree
  // changes, and a holder keeps its copy through such a change.
  struct Visit {
    std::uint64_t id;
    Object* object;  // good only while removals() is what it was when the list was taken
  };
  std::shared_ptr<const std::vector<Visit>> order() const;
  // Counts the objects freed so far.
  std::uint64_t removals() const { return removals_; }

  template <class F>
  void forEach(F&& f) const {
    for (auto* r : roots_) visit(r, f);
  }
  template <class F>
  static void visit(Object* o, F& f) {
    f(o);
    for (std::size_t i = 0; i < o->childCount(); ++i) visit(o->child(i), f);
  }
  // The first object in the order of forEach that `pred` holds for, or null; the walk stops there.
  template <class P>
  Object* findFirst(P&& pred) const {
    for (auto* r : roots_)
      if (Object* found = search(r, pred)) return found;
    return nullptr;
  }

 private:
  void unlink(Object& o);
  template <class P>
  static Object* search(Object* o, P& pred) {
    if (pred(o)) return o;
    for (std::size_t i = 0; i < o->childCount(); ++i)
      if (Object* found = search(o->child(i), pred)) return found;
    return nullptr;
  }
  Engine& engine_;
  std::uint64_t nextId_ = 1;
  std::uint64_t nextBehaviourId_ = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<Object>> objects_;
  std::unordered_map<std::uint64_t, Behaviour*> behaviours_;
  std::vector<Object*> roots_;
  std::uint64_t removals_ = 0;
  mutable std::shared_ptr<const std::vector<Visit>> order_;  // null once out of date
};

}  // namespace plat
