#pragma once
// Objects of a scene: a name, a transform in a parent-child tree, components and behaviours.
// The engine's scene tree owns every object; game code holds ObjRef handles, which can tell that an object is gone.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/math.h"

namespace plat {

class Engine;
class Behaviour;
class Object;

// A handle that knows whether its object still exists.
class ObjRef {
 public:
  ObjRef() = default;
  ObjRef(const Object* o);  // NOLINT: a plain object converts to its handle
  Object* get() const;
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }
  Object* operator->() const { return get(); }
  std::uint64_t id() const { return id_; }
  friend bool operator==(const ObjRef& a, const ObjRef& b) { return a.id_ == b.id_; }

 private:
  Engine* engine_ = nullptr;
  std::uint64_t id_ = 0;
};

struct SpriteRenderer {
  std::string picture;   // an art name; empty draws a plain quad
  Vec2 size{1, 1};       // world units, for the picture `sizedFor`
  std::string sizedFor;  // a picture put in later is drawn at the same scale, at its own size
  Color color;           // the sprite's colour
  Color material;        // the material colour; its alpha is what fades
  int layer = 0;         // sorting layer
  int order = 0;         // order in layer
  bool enabled = true;
};

struct TextLabel {
  std::string text;  // UTF-8; '\n' breaks lines
  int fontSize = 100;
  Color color;
  TextAlign align = TextAlign::Left;
  float scale = 0.01f;  // world height of a line per font-size unit
  int layer = 0;
  int order = 0;
};

class AudioSource {
 public:
  std::string clip;  // the music clip that play() starts
  bool loop = true;
  bool playOnStart = false;

  float volume() const { return volume_; }
  void setVolume(float v);  // kept within 0..1
  void playOneShot(const std::string& clip);
  void play();
  void stop();  // also stops the source's one-shots
  bool isPlaying() const { return playing_; }
  int id() const { return id_; }

 private:
  friend class Engine;
  Object* owner_ = nullptr;
  int id_ = 0;
  float volume_ = 1;
  bool playing_ = false;
};

struct BoxCollider2D {
  Vec2 size{1, 1};
  Vec2 offset;
  bool enabled = true;
};

struct ParticleEmitter {
  float rate = 10;        // particles per second
  float speed = 1;        // start speed, world units per second
  Color startColor;       // start colour
  float lifetime = 2;     // seconds
  float size = 0.3f;      // world units
  float spread = 0;       // width of the emission line, world units
  Vec2 direction{0, -1};  // emission direction in the object's plane
  float gravity = 0;
  std::string picture;
  int layer = 0;  // sorting layer of its renderer
  int order = 0;  // order in layer of its renderer
  bool emitting = true;

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    Color color;
  };
  std::vector<Particle> particles;
  double carry = 0;  // fraction of a particle owed to the next frame
};

struct Camera {
  float size = 5;  // orthographic half-height
  bool main = false;
  Color background{0, 0, 0, 1};
};

enum class Survival { None, NextLoad, Always };

class Object {
 public:
  Object(Engine& engine, std::uint64_t id, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  std::uint64_t id() const { return id_; }
  Engine& engine() const { return *engine_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool a) { active_ = a; }

  // Transform. The world placement is kept once worked out, until a change of place, rotation, scale
  // or parent here or above marks it out of date for the whole subtree.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat r);
  void setLocalScale(Vec3 s);
  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 lossyScale() const;
  Vec3 up() const { return rotation().rotate({0, 1, 0}); }
  // World point of a local point.
  Vec3 transformPoint(Vec3 local) const;
  // The world x, y of the corners of a rectangle of the object's plane centred at `offset`; the last two
  // asked for (a collider's, a sprite's) are kept while the object stays where it is.
  std::array<Vec2, 4> worldQuad(Vec2 size, Vec2 offset) const;

  Object* parent() const { return parent_; }
  // Reparenting keeps the world placement when `keepWorld` is set.
  void setParent(Object* parent, bool keepWorld = true);
  std::size_t childCount() const { return children_.size(); }
  Object* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Object*>& children() const { return children_; }

  // Components.
  std::optional<SpriteRenderer> sprite;
  std::optional<TextLabel> text;
  std::optional<AudioSource> audio;
  std::optional<BoxCollider2D> collider;
  std::optional<ParticleEmitter> particles;
  std::optional<Camera> camera;
  AudioSource& addAudio();

  // Behaviours.
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
  template <class T>
  T* behaviour() const {
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }

  Survival survival = Survival::None;
  bool destroyed() const { return destroyed_; }

 private:
  friend class SceneTree;  // the links between parents and children, the behaviour list
  friend class Scheduler;  // the removal mark
  Engine* engine_;
  std::uint64_t id_;
  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  void markMoved();
  void placeInWorld() const;  // brings the kept world placement up to date
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  mutable bool moved_ = true;  // the kept world placement is out of date (and so is every child's)
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_;
  struct KeptQuad {
    bool valid = false;
    Vec2 size, offset;
    std::array<Vec2, 4> corners;
  };
  mutable std::array<KeptQuad, 2> quads_;  // the newest first
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

}  // namespace plat
