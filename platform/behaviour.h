#pragma once
// Behaviours: the game's classes attached to objects. The platform calls them on creation, on start,
// once per frame and when the immediate-mode interface is drawn; by-name messages reach the
// operations that a class lists in its table, next to its editor fields.
//
// Each class describes itself once:
//
//   class MoveSprite : public plat::Behaviour {
//    public:
//     static void describe(plat::ClassBuilder<MoveSprite>& c) {
//       c.field("speed", &MoveSprite::speed).message("moveCenter", &MoveSprite::moveCenter);
//     }
//     ...
//   };
//   registry.add<MoveSprite>("MoveSprite");   // in the game's one registration file
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace plat {

struct Sprite {
  std::string name;  // an art name; empty: none
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const Sprite&, const Sprite&) = default;
};
struct Sound {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
};
struct TemplateRef {
  std::string name;  // a template name; empty: none
  explicit operator bool() const { return !name.empty(); }
};

enum class FieldType { Int, Float, Bool, Text, Colour, Vector, Sprite, Sound, Object, Template };
using FieldValue = std::variant<int, float, bool, std::string, Color, Vec3, Sprite, Sound, ObjRef, TemplateRef>;

class Behaviour;

struct FieldInfo {
  std::string name;
  FieldType type;
  std::function<void(Behaviour&, const FieldValue&)> set;
};

struct ClassInfo {
  std::string name;
  std::function<std::unique_ptr<Behaviour>()> make;
  std::vector<FieldInfo> fields;
  // A handler returns a routine to start, or an invalid one when the operation is a plain call.
  std::map<std::string, std::function<Routine(Behaviour&, std::optional<int>)>> messages;

  const FieldInfo* field(const std::string& n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

class Behaviour {
 public:
  virtual ~Behaviour() = default;

  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onGUI() {}

  Object& object() const { return *object_; }
  Engine& engine() const { return object_->engine(); }
  const ClassInfo& classInfo() const { return *info_; }
  // Unique in a run and never reused: what the platform's records name it by.
  std::uint64_t id() const { return id_; }
  bool enabled = true;

  // Scheduling, all on the behalf of this behaviour: routines and invocations end with it.
  void startRoutine(Routine r);
  void invoke(const std::string& operation, double delaySeconds);
  void cancelInvoke();

 private:
  friend class Engine;
  friend class SceneTree;
  friend class Scheduler;
  Object* object_ = nullptr;
  const ClassInfo* info_ = nullptr;
  std::uint64_t id_ = 0;
  bool started_ = false;
  bool removed_ = false;
};

class Content;
struct CheckReport;

// The behaviour classes a run knows, by the names scene files use, and the checks of the game's own data
// that the content check runs. The engine owns one; the game fills it by an explicit call at start-up.
class ClassRegistry {
 public:
  // A check of the game's own data (its scene scripts) that adds to the content check's report.
  using Reviewer = std::function<void(Content&, const ClassRegistry&, CheckReport&)>;

  template <class T>
  ClassRegistry& add(const char* name);
  void add(ClassInfo info);
  const ClassInfo* find(const std::string& name) const;
  std::vector<std::string> names() const;

  ClassRegistry& addReviewer(Reviewer r);
  const std::vector<Reviewer>& reviewers() const { return reviewers_; }

 private:
  std::map<std::string, ClassInfo> classes_;
  std::vector<Reviewer> reviewers_;
};

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  ClassBuilder& field(const char* n, int T::*m) { return bind(n, FieldType::Int, m); }
  ClassBuilder& field(const char* n, float T::*m) { return bind(n, FieldType::Float, m); }
  ClassBuilder& field(const char* n, bool T::*m) { return bind(n, FieldType::Bool, m); }
  ClassBuilder& field(const char* n, std::string T::*m) { return bind(n, FieldType::Text, m); }
  ClassBuilder& field(const char* n, Color T::*m) { return bind(n, FieldType::Colour, m); }
  ClassBuilder& field(const char* n, Vec3 T::*m) { return bind(n, FieldType::Vector, m); }
  ClassBuilder& field(const char* n, Sprite T::*m) { return bind(n, FieldType::Sprite, m); }
  ClassBuilder& field(const char* n, Sound T::*m) { return bind(n, FieldType::Sound, m); }
  ClassBuilder& field(const char* n, ObjRef T::*m) { return bind(n, FieldType::Object, m); }
  ClassBuilder& field(const char* n, TemplateRef T::*m) { return bind(n, FieldType::Template, m); }

  ClassBuilder& message(const char* n, void (T::*f)()) {
    info_.messages[n] = [f](Behaviour& b, std::optional<int>) {
      (static_cast<T&>(b).*f)();
      return Routine{};
    };
    return *this;
  }
  ClassBuilder& message(const char* n, void (T::*f)(int)) {
    info_.messages[n] = [f](Behaviour& b, std::optional<int> a) {
      (static_cast<T&>(b).*f)(a.value_or(0));
      return Routine{};
    };
    return *this;
  }
  ClassBuilder& message(const char* n, Routine (T::*f)()) {
    info_.messages[n] = [f](Behaviour& b, std::optional<int>) { return (static_cast<T&>(b).*f)(); };
    return *this;
  }
  ClassBuilder& message(const char* n, Routine (T::*f)(int)) {
    info_.messages[n] = [f](Behaviour& b, std::optional<int> a) { return (static_cast<T&>(b).*f)(a.value_or(0)); };
    return *this;
  }

 private:
  template <class V>
  ClassBuilder& bind(const char* n, FieldType type, V T::*m) {
    info_.fields.push_back({n, type, [m](Behaviour& b, const FieldValue& v) {
                              if (auto* p = std::get_if<V>(&v)) static_cast<T&>(b).*m = *p;
                            }});
    return *this;
  }
  ClassInfo& info_;
};

template <class T>
ClassRegistry& ClassRegistry::add(const char* name) {
  ClassInfo info;
  info.name = name;
  info.make = [] { return std::make_unique<T>(); };
  ClassBuilder<T> builder(info);
  T::describe(builder);
  add(std::move(info));
  return *this;
}

}  // namespace plat
