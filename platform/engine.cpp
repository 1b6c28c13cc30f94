#include "platform/engine.h"

#include <algorithm>
#include <iostream>

namespace plat {

// ---------------------------------------------------------------- behaviours and the registry

ClassRegistry& ClassRegistry::instance() {
  static ClassRegistry r;
  return r;
}
void ClassRegistry::add(ClassInfo info) { classes_[info.name] = std::move(info); }
const ClassInfo* ClassRegistry::find(const std::string& name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}
std::vector<std::string> ClassRegistry::names() const {
  std::vector<std::string> n;
  for (auto& [k, v] : classes_) n.push_back(k);
  return n;
}

void Behaviour::startRoutine(Routine r) { engine().startRoutine(*this, std::move(r)); }
void Behaviour::invoke(const std::string& op, double delay) { engine().invoke(*this, op, delay); }
void Behaviour::cancelInvoke() { engine().cancelInvoke(*this); }

void Wait::await_suspend(Routine::Handle h) const noexcept {
  RoutineState* s = h.promise().state;
  s->current = h;
  s->wakeAt = s->engine->time() + seconds;
}

// ---------------------------------------------------------------- engine

Engine::Engine(Content& content, PreferenceStore& prefs, AudioOut& audio, Services* services, Trace* trace,
               EngineOptions options)
    : content_(content),
      prefs_(prefs),
      audio_(audio),
      services_(services),
      trace_(trace),
      options_(options),
      random_(options.seed),
      tree_(*this),
      scheduler_(*this, tree_),
      builder_(*this, tree_, content, ClassRegistry::instance()),
      view_(tree_, content),
      particles_(random_) {
  prefs_.onWrite = [this](const std::string& key, const PreferenceStore::Value& v) {
    if (v.isFloat)
      traceEvent("pref", {{"key", key}, {"type", "float"}, {"value", v.f}});
    else
      traceEvent("pref", {{"key", key}, {"type", "int"}, {"value", v.i}});
  };
}

Engine::~Engine() {
  prefs_.onWrite = nullptr;
  scheduler_.dropAllRoutines();
  forEachObject([&](Object* o) {
    if (o->audio) audio_.release(o->audio->id());
  });
  tree_.clear();
}

void Engine::traceEvent(const char* ev, std::initializer_list<std::pair<const char*, Json>> fields) {
  if (trace_) trace_->event(frame_, time_, ev, fields);
}

void Engine::traceFields(const char* ev, const std::vector<std::pair<std::string, Json>>& fields) {
  if (trace_) trace_->event(frame_, time_, ev, fields);
}

void Engine::beginFirstFrame() {
  if (frame_ != 0 || !pendingLoad_) return;
  frame_ = 1;
  firstFrameBegun_ = true;
  time_ = dt_;  // the time frame 1 will have
  auto name = *pendingLoad_;
  pendingLoad_.reset();
  doLoad(name);
}

void Engine::reportError(const std::string& text) {
  if (onError)
    onError(text);
  else
    std::cerr << "marisot: " << text << "\n";
}

void Engine::frame(const FrameInput& input, double dt) {
  // The first scene is loaded at the start of the first frame, so that its start calls run in it.
  if (frame_ == 0 && pendingLoad_) beginFirstFrame();
  dt_ = dt;
  if (firstFrameBegun_) {
    firstFrameBegun_ = false;
    time_ = dt;
  } else {
    ++frame_;
    time_ += dt;
  }
  input_ = input;
  scheduler_.runStarts();
  callEach(false);
  scheduler_.runRoutines();
  scheduler_.runInvocations();
  view_.clearLabels();
  callEach(true);
  scheduler_.runRemovals();
  if (pendingLoad_) {
    auto name = *pendingLoad_;
    pendingLoad_.reset();
    doLoad(name);
  }
}

// The per-frame calls (and the particles), or the drawing calls, of every started behaviour in tree order.
void Engine::callEach(bool drawing) {
  for (auto id : tree_.order()) {
    Object* o = byId(id);
    if (!o || o->destroyed() || !o->activeInHierarchy()) continue;
    // Behaviours added during the loop wait for their start.
    for (std::size_t i = 0; i < o->behaviours().size(); ++i) {
      Behaviour* b = o->behaviours()[i].get();
      if (!b->started_ || !b->enabled || b->removed_) continue;
      if (drawing) {
        b->onGUI();
      } else {
        b->update();
        o = byId(id);
        if (!o) break;
      }
    }
    if (!drawing && o && o->particles) particles_.step(*o, deltaTime());
  }
}

// ---------------------------------------------------------------- objects

Object* Engine::find(const std::string& name) const {
  Object* found = nullptr;
  forEachObject([&](Object* o) {
    if (!found && o->name() == name && o->activeInHierarchy()) found = o;
  });
  return found;
}

Object* Engine::findAny(const std::string& name) const {
  Object* found = nullptr;
  forEachObject([&](Object* o) {
    if (!found && o->name() == name) found = o;
  });
  return found;
}

void Engine::attachAudio(Object& o) {
  o.audio->owner_ = &o;
  o.audio->id_ = nextAudioId_++;
}

Object* Engine::instantiate(const TemplateRef& t, Vec3 position, Quat rotation) {
  if (!t || !content_.hasTemplate(t.name)) return nullptr;
  const ObjectDesc& d = content_.templ(t.name);
  SceneBuilder::Built built;
  Object* root = builder_.build(d, nullptr, built);
  // Fields may name the template's root by the name it has in its file: bind before renaming.
  builder_.bind(built, [&](const std::string& name) { return findAny(name); });
  root->setName(t.name + "(Clone)");
  root->localPosition = position;
  root->localRotation = rotation;
  for (auto& [b, bd] : built.bound) b->awake();
  for (auto& [b, bd] : built.bound) scheduler_.queueStart(*b);
  for (Object* o : built.made)
    if (o->audio && o->audio->playOnStart) o->audio->play();
  return root;
}

// ---------------------------------------------------------------- messages

bool Engine::sendMessage(Object* to, const std::string& message, std::optional<int> arg) {
  bool answered = false;
  if (to) {
    // Copy: a handler may add behaviours.
    std::vector<Behaviour*> list;
    for (auto& b : to->behaviours())
      if (!b->removed_) list.push_back(b.get());
    for (Behaviour* b : list) {
      bool a = false;
      Routine r = Scheduler::call(*b, message, arg, a);
      answered |= a;
      if (r.valid()) startRoutine(*b, std::move(r));
    }
  }
  if (!answered)
    traceEvent(
        "unanswered",
        {{"to", to ? to->name() : std::string()}, {"message", message}, {"arg", arg ? Json(*arg) : Json(nullptr)}});
  return answered;
}

bool Engine::broadcastMessage(Object* to, const std::string& message, std::optional<int> arg) {
  bool answered = false;
  if (to) {
    std::vector<Behaviour*> list;
    auto collect = [&](Object* o) {
      for (auto& b : o->behaviours())
        if (!b->removed_) list.push_back(b.get());
    };
    SceneTree::visit(to, collect);
    for (Behaviour* b : list) {
      bool a = false;
      Routine r = Scheduler::call(*b, message, arg, a);
      answered |= a;
      if (r.valid()) startRoutine(*b, std::move(r));
    }
  }
  if (!answered)
    traceEvent(
        "unanswered",
        {{"to", to ? to->name() : std::string()}, {"message", message}, {"arg", arg ? Json(*arg) : Json(nullptr)}});
  return answered;
}

// ---------------------------------------------------------------- scenes

void Engine::loadScene(const std::string& name) {
  if (!Content::safeName(name) || !content_.hasScene(name)) {
    reportError("scene \"" + name + "\" not found; staying in \"" + sceneName_ + "\"");
    traceEvent("refused", {{"name", name}});
    return;
  }
  pendingLoad_ = name;
}

void Engine::doLoad(const std::string& name) {
  const SceneDesc& scene = content_.scene(name);  // a broken file throws before anything is lost
  std::vector<Object*> leaving;
  for (Object* r : tree_.roots()) {
    if (r->survival == Survival::Always) continue;
    if (r->survival == Survival::NextLoad) {
      r->survival = Survival::None;
      continue;
    }
    leaving.push_back(r);
  }
  for (Object* r : leaving) scheduler_.kill(r);
  scheduler_.dropStaleRemovals();
  SceneBuilder::Built built;
  for (auto& d : scene.objects) builder_.build(d, nullptr, built);
  builder_.bind(built, [&](const std::string& n) { return findAny(n); });
  sceneName_ = name;
  traceEvent("scene", {{"name", name}});
  for (auto& [b, bd] : built.bound)
    if (!b->removed_) b->awake();
  for (auto& [b, bd] : built.bound) scheduler_.queueStart(*b);
  for (Object* o : built.made)
    if (o->audio && o->audio->playOnStart) o->audio->play();
}

// ---------------------------------------------------------------- services

void Engine::log(const std::string& text) {
  if (trace_)
    traceEvent("log", {{"text", text}});
  else
    std::cout << text << std::endl;
}

void Engine::openLink(const std::string& kind) {
  auto& links = content_.settings().links;
  auto it = links.find(kind);
  std::string url = it == links.end() ? std::string() : it->second;
  traceEvent("link", {{"kind", kind}, {"url", url}});
  if (services_ && !url.empty()) services_->openLink(kind, url);
}

void Engine::quit() {
  if (quit_) return;
  quit_ = true;
  traceEvent("quit", {});
}

void Engine::setTargetFrameRate(int fps) {
  if (services_) services_->setTargetFrameRate(fps);
}

void Engine::setListenerVolume(float v) {
  listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
  audio_.setListenerVolume(listenerVolume_);
  traceEvent("volume", {{"value", listenerVolume_}});
}

}  // namespace plat
