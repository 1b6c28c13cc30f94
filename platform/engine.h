#pragma once
// The scene platform's engine, the game's one way in: it owns the running scene's objects (SceneTree),
// what makes them (SceneBuilder), what runs later (Scheduler), what the camera sees (View) and the
// particles, calls the behaviours in the order of the frame, delivers messages and loads scenes by name.
//
// The frame, in this order: input sampled; creation and start calls due; per-frame calls; routines
// whose waits have ended resume (each at most once per frame); delayed invocations due; removals take
// effect; a scene load asked for during the frame happens.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/behaviour.h"
#include "platform/content.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene_builder.h"
#include "platform/scene_tree.h"
#include "platform/scheduler.h"
#include "platform/slots.h"
#include "platform/trace.h"
#include "platform/view.h"

namespace plat {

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
  // What the frame shows, immediate-mode labels included.
  DrawList drawList() { return view_.drawList(); }
  // Written over `into`, reusing its storage (the window's list, kept from frame to frame).
  void drawList(DrawList& into) { view_.drawList(into); }

  // --- the view and the pointer ---
  Object* mainCamera() const { return view_.mainCamera(); }
  Vec3 screenToWorld(Vec2 canvas) const { return view_.screenToWorld(canvas); }
  Vec2 worldToScreen(Vec3 world) const { return view_.worldToScreen(world); }
  Vec3 pointerWorld() const { return screenToWorld(input_.pointer); }
  // The collider under a world point; where colliders overlap, the one drawn on top.
  Object* pick(Vec3 world) const { return view_.pick(world); }
  // The world size a sprite is drawn at (View::drawnSize).
  Vec2 drawnSize(const SpriteRenderer& s) const { return view_.drawnSize(s); }

  // --- objects ---
  Object* find(const std::string& name) const;     // the first active object of that name
  Object* findAny(const std::string& name) const;  // active or not
  Object* byId(std::uint64_t id) const { return tree_.byId(id); }
  Object* create(const std::string& name, Object* parent = nullptr) { return tree_.create(name, parent); }
  // Places a copy of a template, named after it with "(Clone)" appended. Null when it is unknown, or
  // broken: then the error is reported and nothing of the copy is left.
  Object* instantiate(const TemplateRef& t, Vec3 position, Quat rotation = {});
  // At the end of the frame, or after the delay.
  void destroy(Object* o, double delaySeconds = 0) { scheduler_.destroy(o, delaySeconds); }
  void removeBehaviour(Behaviour* b) { scheduler_.removeBehaviour(b); }  // at the end of the frame
  std::vector<Object*> roots() const { return tree_.roots(); }
  template <class F>
  void forEachObject(F&& f) const {
    tree_.forEach(f);
  }
  SceneTree& tree() { return tree_; }

  // --- messages: reach their receivers at once; a message with no receiver has no effect ---
  bool sendMessage(Object* to, const std::string& message, std::optional<int> arg = {});
  bool broadcastMessage(Object* to, const std::string& message, std::optional<int> arg = {});

  // --- routines and invocations ---
  void startRoutine(Behaviour& owner, Routine r) { scheduler_.startRoutine(owner, std::move(r)); }
  void invoke(Behaviour& owner, const std::string& operation, double delaySeconds) {
    scheduler_.invoke(owner, operation, delaySeconds);
  }
  void cancelInvoke(Behaviour& owner) { scheduler_.cancelInvoke(owner); }
  std::size_t routineCount() const { return scheduler_.routineCount(); }

  // --- scenes ---
  // At the end of the frame; an unknown name is refused. A scene that fails to build or bind is reported
  // and changes nothing; with no scene yet to stay in, its ContentError is thrown.
  void loadScene(const std::string& name);
  void loadImmediately(const std::string& name) { doLoad(name); }  // checks and tests
  // The content check: builds and binds these objects beside nothing, notes every problem, and
  // takes them down again. Nothing of them runs.
  void reviewObjects(const std::vector<ObjectDesc>& objects, std::vector<std::string>& problems);
  const std::string& sceneName() const { return sceneName_; }

  // --- services ---
  // The behaviour classes that scenes may name: filled before the first load.
  ClassRegistry& classes() { return classes_; }
  const ClassRegistry& classes() const { return classes_; }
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
  void guiLabel(float x, float y, float w, float h, const std::string& text) { view_.label(x, y, w, h, text); }
  // The content colour of the immediate-mode labels drawn after it; white again at every frame's drawing.
  void setGuiColor(Color c) { view_.setLabelColor(c); }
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
    return classWide_.get<S>();
  }

  // Writes the content error of a broken scene here instead of stderr (tests).
  std::function<void(const std::string&)> onError;

 private:
  friend class Object;
  friend class SceneBuilder;
  friend class Scheduler;
  // Gives a new audio source its owner and its backend id.
  void attachAudio(Object& o);
  void doLoad(const std::string& name);
  void callEach(bool drawing);
  void discard(SceneBuilder::Built& built);
  void reportError(const std::string& text);
  // A content error met during play: reported, with an "error" trace line.
  void contentError(const std::string& text);
  // A content error thrown by the game's own code during play (a routine, a per-frame call, a
  // message): reported once per run, and only the call that threw ends.
  void playError(const ContentError& e);
  void awake(Behaviour& b);

  Content& content_;
  PreferenceStore& prefs_;
  AudioOut& audio_;
  Services* services_;
  Trace* trace_;
  EngineOptions options_;
  Random random_;
  std::set<std::string> playErrorsSeen_;  // the play-time content errors already reported

  long frame_ = 0;
  double time_ = 0;
  double dt_ = 1.0 / 60;
  FrameInput input_;
  bool quit_ = false;
  bool firstFrameBegun_ = false;
  float listenerVolume_ = 1;
  int nextAudioId_ = 1;

  ClassRegistry classes_;
  SceneTree tree_;
  Scheduler scheduler_;
  SceneBuilder builder_;
  View view_;
  Particles particles_;
  std::optional<std::string> pendingLoad_;
  std::string sceneName_;
  TypedSlots classWide_;
};

}  // namespace plat
