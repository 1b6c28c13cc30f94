#pragma once
// The scene platform's engine: it owns the objects of the running scene, calls their behaviours in
// the order of the frame, resumes routines, delivers messages and loads scenes by name.
//
// The frame, in this order: input sampled; creation and start calls due; per-frame calls; routines
// whose waits have ended resume (each at most once per frame); delayed invocations due; removals take
// effect; a scene load asked for during the frame happens.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/behaviour.h"
#include "platform/content.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/routine.h"
#include "platform/trace.h"

namespace plat {

class Random {
 public:
  explicit Random(std::uint32_t seed = 0) : gen_(seed) {}
  void seed(std::uint32_t s) { gen_.seed(s); }
  int range(int minInclusive, int maxExclusive);        // half-open
  float range(float minInclusive, float maxInclusive);  // closed

 private:
  std::mt19937 gen_;
};

struct EngineOptions {
  std::uint32_t seed = 0;
  std::optional<int> platformCode;  // overrides the platform selector's content value
};

class Engine {
 public:
  Engine(Content& content, PreferenceStore& prefs, AudioOut& audio, Services* services, Trace* trace,
         EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- the frame ---
  void frame(const FrameInput& input, double dt);
  long frameNumber() const { return frame_; }
  double time() const { return time_; }  // game time of the current frame
  float deltaTime() const { return static_cast<float>(dt_); }
  // The step the coming frames will take (the headless runner's fixed step), known before frame 1.
  void setFrameStep(double dt) { dt_ = dt; }
  const FrameInput& input() const { return input_; }
  // Builds what the frame shows (and runs the immediate-mode drawing calls).
  DrawList drawList();

  // --- the view and the pointer ---
  Object* mainCamera() const;
  Vec3 screenToWorld(Vec2 canvas) const;
  Vec2 worldToScreen(Vec3 world) const;
  Vec3 pointerWorld() const { return screenToWorld(input_.pointer); }
  // The collider under a world point; where colliders overlap, the one drawn on top.
  Object* pick(Vec3 world) const;
  // The world size a sprite is drawn at: its size, scaled to its picture's own size when the picture
  // was changed after the size was given.
  Vec2 drawnSize(const SpriteRenderer& s) const;

  // --- objects ---
  Object* find(const std::string& name) const;     // the first active object of that name
  Object* findAny(const std::string& name) const;  // active or not
  Object* byId(std::uint64_t id) const;
  Object* create(const std::string& name, Object* parent = nullptr);
  // Places a copy of a template, named after it with "(Clone)" appended. Null when it is unknown.
  Object* instantiate(const TemplateRef& t, Vec3 position, Quat rotation = {});
  void destroy(Object* o, double delaySeconds = 0);  // at the end of the frame, or after the delay
  void removeBehaviour(Behaviour* b);                // at the end of the frame
  std::vector<Object*> roots() const;
  template <class F>
  void forEachObject(F&& f) const {
    for (auto* r : roots_) visit(r, f);
  }

  // --- messages: reach their receivers at once; a message with no receiver has no effect ---
  bool sendMessage(Object* to, const std::string& message, std::optional<int> arg = {});
  bool broadcastMessage(Object* to, const std::string& message, std::optional<int> arg = {});

  // --- routines and invocations ---
  void startRoutine(Behaviour& owner, Routine r);
  void invoke(Behaviour& owner, const std::string& operation, double delaySeconds);
  void cancelInvoke(Behaviour& owner);
  std::size_t routineCount() const { return routines_.size(); }

  // --- scenes ---
  void loadScene(const std::string& name);  // at the end of the frame; an unknown name is refused
  void loadImmediately(const std::string& name) { doLoad(name); }  // checks and tests
  const std::string& sceneName() const { return sceneName_; }

  // --- services ---
  PreferenceStore& prefs() { return prefs_; }
  Content& content() { return content_; }
  Random& random() { return random_; }
  AudioOut& audio() { return audio_; }
  void log(const std::string& text);
  void openLink(const std::string& kind);
  void quit();
  bool quitRequested() const { return quit_; }
  void setTargetFrameRate(int fps);
  void setListenerVolume(float v);
  float listenerVolume() const { return listenerVolume_; }
  void guiLabel(float x, float y, float w, float h, const std::string& text);
  // The content colour of the immediate-mode labels drawn after it; white again at every frame's drawing.
  void setGuiColor(Color c) { guiColor_ = c; }
  std::optional<int> platformCodeOverride() const { return options_.platformCode; }
  void traceEvent(const char* ev, std::initializer_list<std::pair<const char*, Json>> fields);
  void traceFields(const char* ev, const std::vector<std::pair<std::string, Json>>& fields);
  // Loads the first scene (asked for before any frame) as the start of frame 1, so that its objects
  // exist before that frame's input is sampled.
  void beginFirstFrame();
  // The first scene is loaded (beginFirstFrame) but frame 1 has not run yet: no game time has passed.
  bool firstFramePending() const { return firstFrameBegun_; }
  Trace* trace() const { return trace_; }

  // Run-long storage for the class-wide fields of one class: one copy per run, kept across loads.
  template <class S>
  S& classWide() {
    auto& slot = classWide_[std::type_index(typeid(S))];
    if (!slot) slot = std::shared_ptr<void>(new S(), [](void* p) { delete static_cast<S*>(p); });
    return *static_cast<S*>(slot.get());
  }

  // Writes the content error of a broken scene here instead of stderr (tests).
  std::function<void(const std::string&)> onError;

 private:
  friend class AudioSource;
  friend class Object;
  friend struct Wait;
  void attachAudio(Object& o);
  struct Invocation {
    Behaviour* owner;
    std::string operation;
    double due;
    std::uint64_t seq;
  };
  struct DelayedDestroy {
    std::uint64_t id;
    double due;
  };

  template <class F>
  static void visit(Object* o, F& f) {
    f(o);
    for (std::size_t i = 0; i < o->childCount(); ++i) visit(o->child(i), f);
  }
  Object* build(const ObjectDesc& d, Object* parent, std::vector<Object*>& made,
                std::vector<std::pair<Behaviour*, const BehaviourDesc*>>& bound, std::vector<const ObjectDesc*>& descs);
  void bindFields(const std::vector<Object*>& made, const std::vector<const ObjectDesc*>& descs,
                  const std::vector<std::pair<Behaviour*, const BehaviourDesc*>>& bound, Object* scope);
  std::vector<std::uint64_t> treeOrder() const;  // every object's id, parents before their children
  void doLoad(const std::string& name);
  void runStarts();
  void runRoutines();
  void runInvocations();
  void runRemovals();
  void killObject(Object* o);
  void dropRoutinesOf(Behaviour* b);
  void stepParticles(Object* o);
  Routine callOperation(Behaviour& b, const std::string& op, std::optional<int> arg, bool& answered);
  void reportError(const std::string& text);

  Content& content_;
  PreferenceStore& prefs_;
  AudioOut& audio_;
  Services* services_;
  Trace* trace_;
  EngineOptions options_;
  Random random_;

  long frame_ = 0;
  double time_ = 0;
  double dt_ = 1.0 / 60;
  FrameInput input_;
  bool quit_ = false;
  bool firstFrameBegun_ = false;
  float listenerVolume_ = 1;

  std::uint64_t nextId_ = 1;
  int nextAudioId_ = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  std::vector<Behaviour*> pendingStarts_;
  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::vector<Invocation> invocations_;
  std::uint64_t invokeSeq_ = 0;
  std::vector<std::uint64_t> pendingDestroy_;
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<Behaviour*> pendingBehaviourRemoval_;
  std::optional<std::string> pendingLoad_;
  std::string sceneName_;
  std::vector<DrawText> gui_;
  Color guiColor_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> classWide_;
};

}  // namespace plat
