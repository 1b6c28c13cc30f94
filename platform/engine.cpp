#include "platform/engine.h"

#include <algorithm>
#include <iostream>

namespace plat {

// ---------------------------------------------------------------- behaviours and the registry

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
ClassRegistry& ClassRegistry::addReviewer(Reviewer r) {
  reviewers_.push_back(std::move(r));
  return *this;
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
      builder_(*this, tree_, content, classes_),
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
  // The frame's preference writes reach the disk in one save as it ends.
  PreferenceStore::Batch saves(prefs_);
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
  // The order as the loop starts: a call may place, move or remove objects. While none is removed
  // the listed pointers are good; after a removal each is looked up by id.
  const auto order = tree_.order();
  const std::uint64_t removals = tree_.removals();
  auto current = [&](const SceneTree::Visit& v) { return tree_.removals() == removals ? v.object : byId(v.id); };
  for (const auto& v : *order) {
    Object* o = current(v);
    if (!o || o->destroyed() || !o->activeInHierarchy()) continue;
    // Behaviours added during the loop wait for their start.
    for (std::size_t i = 0; i < o->behaviours().size(); ++i) {
      Behaviour* b = o->behaviours()[i].get();
      if (!b->started_ || !b->enabled || b->removed_) continue;
      try {
        if (drawing)
          b->onGUI();
        else
          b->update();
      } catch (const ContentError& e) {
        playError(e);
      }
      if (!drawing) {
        o = current(v);
        if (!o) break;
      }
    }
    if (!drawing && o && o->particles) particles_.step(*o, deltaTime());
  }
}

// ---------------------------------------------------------------- objects

Object* Engine::find(const std::string& name) const {
  return tree_.findFirst([&](Object* o) { return o->name() == name && o->activeInHierarchy(); });
}

Object* Engine::findAny(const std::string& name) const {
  return tree_.findFirst([&](Object* o) { return o->name() == name; });
}

void Engine::attachAudio(Object& o) {
  o.audio->owner_ = &o;
  o.audio->id_ = nextAudioId_++;
}

Object* Engine::instantiate(const TemplateRef& t, Vec3 position, Quat rotation) {
  if (!t) return nullptr;
  SceneBuilder::Built built;
  Object* root = nullptr;
  try {
    const ObjectDesc& d = content_.templ(t.name);
    root = builder_.build(d, nullptr, built);
    // Fields may name the template's root by the name it has in its file: bind before renaming.
    builder_.bind(built, [&](const std::string& name) { return findAny(name); });
  } catch (const ContentError& e) {
    // A missing or broken copy leaves nothing behind and the game goes on without it.
    discard(built);
    playError(e);
    return nullptr;
  } catch (...) {
    discard(built);
    throw;
  }
  root->setName(t.name + "(Clone)");
  root->setLocalPosition(position);
  root->setLocalRotation(rotation);
  for (auto& [b, bd] : built.bound) awake(*b);
  for (auto& [b, bd] : built.bound) scheduler_.queueStart(*b);
  for (Object* o : built.made)
    if (o->audio && o->audio->playOnStart) o->audio->play();
  return root;
}

void Engine::reviewObjects(const std::vector<ObjectDesc>& objects, std::vector<std::string>& problems) {
  SceneBuilder::Built built;
  try {
    for (auto& d : objects) builder_.build(d, nullptr, built, &problems);
    builder_.bind(
        built, [&](const std::string& name) { return findAny(name); }, &problems);
  } catch (...) {
    discard(built);
    throw;
  }
  discard(built);
}

void Engine::discard(SceneBuilder::Built& built) {
  // Made in tree order: backwards, every object goes before its parent.
  for (auto it = built.made.rbegin(); it != built.made.rend(); ++it) scheduler_.kill(*it);
  built = {};
}

void Engine::contentError(const std::string& text) {
  reportError(text);
  traceEvent("error", {{"text", text}});
}

void Engine::awake(Behaviour& b) {
  try {
    b.awake();
  } catch (const ContentError& e) {
    playError(e);
  }
}

void Engine::playError(const ContentError& e) {
  // The same broken file would be met again on every tap or frame: once is enough to find it.
  if (playErrorsSeen_.insert(e.what()).second) contentError(e.what());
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
      try {
        Routine r = Scheduler::call(*b, message, arg, a);
        if (r.valid()) startRoutine(*b, std::move(r));
      } catch (const ContentError& e) {
        playError(e);
      }
      answered |= a;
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
      try {
        Routine r = Scheduler::call(*b, message, arg, a);
        if (r.valid()) startRoutine(*b, std::move(r));
      } catch (const ContentError& e) {
        playError(e);
      }
      answered |= a;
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
  std::vector<Object*> staying, leaving;
  for (Object* r : tree_.roots()) (r->survival == Survival::None ? leaving : staying).push_back(r);
  // The new scene is built and bound beside the old one, so that a broken file changes nothing.
  SceneBuilder::Built built;
  try {
    const SceneDesc& scene = content_.scene(name);
    for (auto& d : scene.objects) builder_.build(d, nullptr, built);
    // References reach the new objects and the survivors, never what is leaving.
    builder_.bind(built, [&](const std::string& n) {
      Object* found = nullptr;
      auto match = [&](Object* o) {
        if (!found && o->name() == n) found = o;
      };
      for (Object* r : staying) SceneTree::visit(r, match);
      return found;
    });
  } catch (const ContentError& e) {
    discard(built);
    if (sceneName_.empty()) throw;  // no scene to stay in
    contentError(std::string(e.what()) + "; staying in \"" + sceneName_ + "\"");
    return;
  } catch (...) {
    discard(built);
    throw;
  }
  for (Object* r : staying)
    if (r->survival == Survival::NextLoad) r->survival = Survival::None;
  for (Object* r : leaving) scheduler_.kill(r);
  scheduler_.dropStaleRemovals();
  sceneName_ = name;
  traceEvent("scene", {{"name", name}});
  for (auto& [b, bd] : built.bound)
    if (!b->removed_) awake(*b);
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
