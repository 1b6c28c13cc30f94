#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <tuple>

namespace plat {

namespace {
// A wait ends in the first frame whose time has reached its end; the slack absorbs the rounding of
// summed frame steps (thirty steps of 1/60 s make 0.5 s).
constexpr double kTimeSlack = 1e-7;
}  // namespace

// ---------------------------------------------------------------- random numbers

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
}

float Random::range(float lo, float hi) {
  if (hi <= lo) return lo;
  float top = std::nextafter(hi, std::numeric_limits<float>::infinity());
  float v = std::uniform_real_distribution<float>(lo, top)(gen_);
  return std::min(v, hi);
}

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
      random_(options.seed) {
  prefs_.onWrite = [this](const std::string& key, const PreferenceStore::Value& v) {
    if (v.isFloat)
      traceEvent("pref", {{"key", key}, {"type", "float"}, {"value", v.f}});
    else
      traceEvent("pref", {{"key", key}, {"type", "int"}, {"value", v.i}});
  };
}

Engine::~Engine() {
  prefs_.onWrite = nullptr;
  for (auto& r : routines_)
    if (r->top) r->top.destroy();
  routines_.clear();
  for (auto& [id, o] : objects_)
    if (o->audio) audio_.release(o->audio->id());
  objects_.clear();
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
  runStarts();

  for (auto id : treeOrder()) {
    Object* o = byId(id);
    if (!o || o->destroyed_ || !o->activeInHierarchy()) continue;
    // Behaviours added during the loop wait for their start.
    for (std::size_t i = 0; i < o->behaviours_.size(); ++i) {
      Behaviour* b = o->behaviours_[i].get();
      if (b->started_ && b->enabled && !b->removed_) b->update();
      o = byId(id);
      if (!o) break;
    }
    if (o && o->particles) stepParticles(o);
  }

  runRoutines();
  runInvocations();

  gui_.clear();
  guiColor_ = {};
  for (auto id : treeOrder()) {
    Object* o = byId(id);
    if (!o || o->destroyed_ || !o->activeInHierarchy()) continue;
    for (std::size_t i = 0; i < o->behaviours_.size(); ++i) {
      Behaviour* b = o->behaviours_[i].get();
      if (b->started_ && b->enabled && !b->removed_) b->onGUI();
    }
  }

  runRemovals();
  if (pendingLoad_) {
    auto name = *pendingLoad_;
    pendingLoad_.reset();
    doLoad(name);
  }
}

std::vector<std::uint64_t> Engine::treeOrder() const {
  // By id, not by pointer or by walking the tree live: a call may place, move or remove objects.
  std::vector<std::uint64_t> ids;
  ids.reserve(objects_.size());
  forEachObject([&](Object* o) { ids.push_back(o->id()); });
  return ids;
}

void Engine::runStarts() {
  auto due = std::move(pendingStarts_);
  pendingStarts_.clear();
  std::vector<Behaviour*> later;
  for (Behaviour* b : due) {
    // A behaviour whose object was removed meanwhile was dropped from the list (killObject).
    if (b->removed_) continue;
    if (!b->object_->activeInHierarchy() || !b->enabled) {
      later.push_back(b);
      continue;
    }
    b->started_ = true;
    b->start();
  }
  pendingStarts_.insert(pendingStarts_.begin(), later.begin(), later.end());
}

void Engine::runRoutines() {
  std::vector<RoutineState*> due;
  for (auto& r : routines_)
    if (!r->done && r->resumedFrame != frame_ && time_ + kTimeSlack >= r->wakeAt) due.push_back(r.get());
  for (RoutineState* r : due) {
    // A routine that ended or was dropped during this loop is skipped.
    bool present = std::any_of(routines_.begin(), routines_.end(), [&](auto& p) { return p.get() == r; });
    if (!present || r->done) continue;
    r->resumedFrame = frame_;
    r->current.resume();
    if (r->error) break;
  }
  std::exception_ptr error;
  for (auto it = routines_.begin(); it != routines_.end();) {
    if ((*it)->done) {
      if (!error) error = (*it)->error;
      (*it)->top.destroy();
      it = routines_.erase(it);
    } else {
      ++it;
    }
  }
  if (error) std::rethrow_exception(error);
}

void Engine::runInvocations() {
  // The due ones stay listed until each fires, so that a cancel made by an earlier one still reaches them.
  std::vector<Invocation> due;
  for (auto& inv : invocations_)
    if (time_ + kTimeSlack >= inv.due) due.push_back(inv);
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return std::tie(a.due, a.seq) < std::tie(b.due, b.seq); });
  for (auto& inv : due) {
    auto listed = std::find_if(invocations_.begin(), invocations_.end(), [&](auto& i) { return i.seq == inv.seq; });
    if (listed == invocations_.end()) continue;
    invocations_.erase(listed);
    // Cancelled or removed meanwhile?
    bool alive = false;
    for (auto& [id, o] : objects_)
      for (auto& b : o->behaviours_)
        if (b.get() == inv.owner && !b->removed_) alive = true;
    if (!alive) continue;
    bool answered = false;
    Routine r = callOperation(*inv.owner, inv.operation, std::nullopt, answered);
    if (r.valid()) startRoutine(*inv.owner, std::move(r));
    if (!answered)
      traceEvent("unanswered", {{"to", inv.owner->object().name()}, {"message", inv.operation}, {"arg", nullptr}});
  }
  for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
    if (time_ + kTimeSlack >= it->due) {
      if (Object* o = byId(it->id)) destroy(o);
      it = delayedDestroy_.erase(it);
    } else {
      ++it;
    }
  }
}

void Engine::runRemovals() {
  for (Behaviour* b : pendingBehaviourRemoval_) {
    Object* o = b->object_;
    dropRoutinesOf(b);
    cancelInvoke(*b);
    pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), b), pendingStarts_.end());
    auto& v = o->behaviours_;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == b; }), v.end());
  }
  pendingBehaviourRemoval_.clear();
  auto ids = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  for (auto id : ids)
    if (Object* o = byId(id)) killObject(o);
}

void Engine::killObject(Object* o) {
  while (!o->children_.empty()) killObject(o->children_.back());
  for (auto& b : o->behaviours_) {
    b->removed_ = true;
    dropRoutinesOf(b.get());
    cancelInvoke(*b);
    pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), b.get()), pendingStarts_.end());
    pendingBehaviourRemoval_.erase(
        std::remove(pendingBehaviourRemoval_.begin(), pendingBehaviourRemoval_.end(), b.get()),
        pendingBehaviourRemoval_.end());
  }
  if (o->audio) {
    audio_.stop(o->audio->id());
    audio_.release(o->audio->id());
  }
  if (o->parent_) {
    auto& sib = o->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
  }
  objects_.erase(o->id());
}

void Engine::dropRoutinesOf(Behaviour* b) {
  for (auto it = routines_.begin(); it != routines_.end();) {
    if ((*it)->owner == b) {
      (*it)->top.destroy();
      it = routines_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------- objects

Object* Engine::byId(std::uint64_t id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second.get();
}

std::vector<Object*> Engine::roots() const { return roots_; }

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

Object* Engine::mainCamera() const {
  Object* found = nullptr;
  forEachObject([&](Object* o) {
    if (!found && o->camera && o->camera->main && o->activeInHierarchy()) found = o;
  });
  return found;
}

Object* Engine::create(const std::string& name, Object* parent) {
  auto obj = std::make_unique<Object>(*this, nextId_++, name);
  Object* o = obj.get();
  objects_[o->id()] = std::move(obj);
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    roots_.push_back(o);
  }
  return o;
}

void Engine::attachAudio(Object& o) {
  o.audio->owner_ = &o;
  o.audio->id_ = nextAudioId_++;
}

Object* Engine::build(const ObjectDesc& d, Object* parent, std::vector<Object*>& made,
                      std::vector<std::pair<Behaviour*, const BehaviourDesc*>>& bound,
                      std::vector<const ObjectDesc*>& descs) {
  Object* o = create(d.name, parent);
  o->localPosition = d.position;
  o->localRotation = Quat::euler(d.rotation.x, d.rotation.y, d.rotation.z);
  o->localScale = d.scale;
  o->active_ = d.active;
  if (d.survive) o->survival = Survival::Always;
  o->sprite = d.sprite;
  o->text = d.text;
  o->collider = d.collider;
  o->particles = d.particles;
  o->camera = d.camera;
  if (d.audio) {
    o->audio = d.audio;
    attachAudio(*o);
  }
  made.push_back(o);
  descs.push_back(&d);
  for (auto& bd : d.behaviours) {
    const ClassInfo* info = ClassRegistry::instance().find(bd.cls);
    if (!info) throw ContentError(d.file, bd.line, "unknown behaviour class '" + bd.cls + "'");
    auto b = info->make();
    b->object_ = o;
    b->info_ = info;
    bound.push_back({b.get(), &bd});
    o->behaviours_.push_back(std::move(b));
  }
  for (auto& c : d.children) build(c, o, made, bound, descs);
  return o;
}

namespace {

float toFloat(const std::string& s, const std::string& file, int line) {
  try {
    std::size_t used = 0;
    float f = std::stof(s, &used);
    if (used != s.size()) throw std::invalid_argument(s);
    return f;
  } catch (...) {
    throw ContentError(file, line, "'" + s + "' is not a number");
  }
}

FieldValue convert(const FieldInfo& f, const RawValue& raw, const std::string& file, Content& content,
                   const std::function<Object*(const std::string&)>& lookup) {
  auto scalar = [&]() -> const std::string& {
    if (raw.list || raw.items.size() != 1)
      throw ContentError(file, raw.line, "field '" + f.name + "' takes a single value");
    return raw.items[0];
  };
  auto floats = [&](std::size_t lo, std::size_t hi) {
    if (!raw.list || raw.items.size() < lo || raw.items.size() > hi)
      throw ContentError(
          file, raw.line,
          "field '" + f.name + "' takes a list of " + std::to_string(lo) + " to " + std::to_string(hi) + " numbers");
    std::vector<float> v;
    for (auto& s : raw.items) v.push_back(toFloat(s, file, raw.line));
    return v;
  };
  switch (f.type) {
    case FieldType::Int: {
      const std::string& s = scalar();
      try {
        std::size_t used = 0;
        int i = std::stoi(s, &used);
        if (used == s.size()) return i;
      } catch (...) {
      }
      throw ContentError(file, raw.line, "'" + s + "' is not a whole number");
    }
    case FieldType::Float:
      return toFloat(scalar(), file, raw.line);
    case FieldType::Bool: {
      const std::string& s = scalar();
      if (s == "true") return true;
      if (s == "false") return false;
      throw ContentError(file, raw.line, "'" + s + "' is not true or false");
    }
    case FieldType::Text:
      return raw.list ? std::string() : scalar();
    case FieldType::Colour: {
      auto v = floats(3, 4);
      return Color{v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
    }
    case FieldType::Vector: {
      auto v = floats(2, 3);
      return Vec3{v[0], v[1], v.size() > 2 ? v[2] : 0.0f};
    }
    case FieldType::Sprite: {
      const std::string& s = scalar();
      if (!s.empty() && !content.hasPicture(s)) throw ContentError(file, raw.line, "no picture '" + s + "'");
      return Sprite{s};
    }
    case FieldType::Sound: {
      const std::string& s = scalar();
      if (!s.empty() && !content.hasSound(s)) throw ContentError(file, raw.line, "no sound '" + s + "'");
      return Sound{s};
    }
    case FieldType::Object: {
      const std::string& s = scalar();
      Object* o = lookup(s);
      if (!o) throw ContentError(file, raw.line, "no object '" + s + "' for field '" + f.name + "'");
      return ObjRef(o);
    }
    case FieldType::Template: {
      const std::string& s = scalar();
      if (!content.hasTemplate(s)) throw ContentError(file, raw.line, "no template '" + s + "'");
      return TemplateRef{s};
    }
  }
  return 0;
}

}  // namespace

void Engine::bindFields(const std::vector<Object*>& made, const std::vector<const ObjectDesc*>& descs,
                        const std::vector<std::pair<Behaviour*, const BehaviourDesc*>>& bound, Object* scope) {
  // Object references look first among the objects just made, then in the running scene.
  auto lookup = [&](const std::string& name) -> Object* {
    for (Object* o : made)
      if (o->name() == name) return o;
    (void)scope;
    return findAny(name);
  };
  for (auto& [b, bd] : bound) {
    const ObjectDesc* od = nullptr;
    for (std::size_t i = 0; i < made.size(); ++i)
      if (made[i] == &b->object()) od = descs[i];
    const std::string& file = od ? od->file : std::string();
    for (auto& [name, raw] : bd->fields) {
      const FieldInfo* f = b->info_->field(name);
      if (!f) throw ContentError(file, raw.line, "class " + bd->cls + " has no field '" + name + "'");
      f->set(*b, convert(*f, raw, file, content_, lookup));
    }
    if (od) {
      for (auto& [name, raw] : od->fieldDefaults) {
        const FieldInfo* f = b->info_->field(name);
        if (!f) continue;
        const std::string& key = name;  // clang 14 cannot capture a structured binding
        bool given = std::any_of(bd->fields.begin(), bd->fields.end(), [&](auto& p) { return p.first == key; });
        if (!given) f->set(*b, convert(*f, raw, file, content_, lookup));
      }
    }
  }
}

Object* Engine::instantiate(const TemplateRef& t, Vec3 position, Quat rotation) {
  if (!t || !content_.hasTemplate(t.name)) return nullptr;
  const ObjectDesc& d = content_.templ(t.name);
  std::vector<Object*> made;
  std::vector<std::pair<Behaviour*, const BehaviourDesc*>> bound;
  std::vector<const ObjectDesc*> descs;
  Object* root = build(d, nullptr, made, bound, descs);
  // Fields may name the template's root by the name it has in its file: bind before renaming.
  bindFields(made, descs, bound, root);
  root->setName(t.name + "(Clone)");
  root->localPosition = position;
  root->localRotation = rotation;
  for (auto& [b, bd] : bound) b->awake();
  for (auto& [b, bd] : bound) pendingStarts_.push_back(b);
  for (Object* o : made)
    if (o->audio && o->audio->playOnStart) o->audio->play();
  return root;
}

void Engine::destroy(Object* o, double delay) {
  if (!o) return;
  if (delay > 0) {
    delayedDestroy_.push_back({o->id(), time_ + delay});
    return;
  }
  if (!o->destroyed_) {
    o->destroyed_ = true;
    pendingDestroy_.push_back(o->id());
  }
}

void Engine::removeBehaviour(Behaviour* b) {
  if (!b || b->removed_) return;
  b->removed_ = true;
  pendingBehaviourRemoval_.push_back(b);
}

// ---------------------------------------------------------------- messages

Routine Engine::callOperation(Behaviour& b, const std::string& op, std::optional<int> arg, bool& answered) {
  auto it = b.info_->messages.find(op);
  if (it == b.info_->messages.end()) return {};
  answered = true;
  return it->second(b, arg);
}

bool Engine::sendMessage(Object* to, const std::string& message, std::optional<int> arg) {
  bool answered = false;
  if (to) {
    // Copy: a handler may add behaviours.
    std::vector<Behaviour*> list;
    for (auto& b : to->behaviours_)
      if (!b->removed_) list.push_back(b.get());
    for (Behaviour* b : list) {
      bool a = false;
      Routine r = callOperation(*b, message, arg, a);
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
      for (auto& b : o->behaviours_)
        if (!b->removed_) list.push_back(b.get());
    };
    visit(to, collect);
    for (Behaviour* b : list) {
      bool a = false;
      Routine r = callOperation(*b, message, arg, a);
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

// ---------------------------------------------------------------- routines and invocations

void Engine::startRoutine(Behaviour& owner, Routine r) {
  if (!r.valid() || owner.removed_) return;
  auto state = std::make_unique<RoutineState>();
  auto h = r.release();
  state->engine = this;
  state->owner = &owner;
  state->top = h;
  state->current = h;
  state->resumedFrame = frame_;
  h.promise().state = state.get();
  RoutineState* s = state.get();
  routines_.push_back(std::move(state));
  s->current.resume();
  if (s->done) {
    std::exception_ptr error = s->error;
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& p) { return p.get() == s; });
    if (it != routines_.end()) {
      (*it)->top.destroy();
      routines_.erase(it);
    }
    if (error) std::rethrow_exception(error);
  }
}

void Engine::invoke(Behaviour& owner, const std::string& op, double delay) {
  invocations_.push_back({&owner, op, time_ + delay, invokeSeq_++});
}

void Engine::cancelInvoke(Behaviour& owner) {
  invocations_.erase(
      std::remove_if(invocations_.begin(), invocations_.end(), [&](auto& i) { return i.owner == &owner; }),
      invocations_.end());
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
  for (Object* r : roots_) {
    if (r->survival == Survival::Always) continue;
    if (r->survival == Survival::NextLoad) {
      r->survival = Survival::None;
      continue;
    }
    leaving.push_back(r);
  }
  for (Object* r : leaving) killObject(r);
  pendingDestroy_.erase(
      std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(), [&](auto id) { return byId(id) == nullptr; }),
      pendingDestroy_.end());
  std::vector<Object*> made;
  std::vector<std::pair<Behaviour*, const BehaviourDesc*>> bound;
  std::vector<const ObjectDesc*> descs;
  for (auto& d : scene.objects) build(d, nullptr, made, bound, descs);
  bindFields(made, descs, bound, nullptr);
  sceneName_ = name;
  traceEvent("scene", {{"name", name}});
  for (auto& [b, bd] : bound)
    if (!b->removed_) b->awake();
  for (auto& [b, bd] : bound) pendingStarts_.push_back(b);
  for (Object* o : made)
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

void Engine::guiLabel(float x, float y, float w, float h, const std::string& text) {
  DrawText t;
  t.text = text;
  t.color = guiColor_;
  t.anchor = {x, y};
  t.lineHeight = std::min(h, 24.0f);
  (void)w;
  t.screenSpace = true;
  gui_.push_back(t);
}

// ---------------------------------------------------------------- the view

Vec3 Engine::screenToWorld(Vec2 p) const {
  Object* cam = mainCamera();
  Vec3 c = cam ? cam->position() : Vec3{};
  float hh = cam ? cam->camera->size : 5.0f;
  float k = hh / (kCanvasHeight / 2.0f);
  return {c.x + (p.x - kCanvasWidth / 2.0f) * k, c.y - (p.y - kCanvasHeight / 2.0f) * k, 0};
}

Vec2 Engine::worldToScreen(Vec3 w) const {
  Object* cam = mainCamera();
  Vec3 c = cam ? cam->position() : Vec3{};
  float hh = cam ? cam->camera->size : 5.0f;
  float k = (kCanvasHeight / 2.0f) / hh;
  return {kCanvasWidth / 2.0f + (w.x - c.x) * k, kCanvasHeight / 2.0f - (w.y - c.y) * k};
}

namespace {

struct SortKey {
  int layer, order;
  float z;
  std::size_t seq;
  bool operator<(const SortKey& o) const {
    if (layer != o.layer) return layer < o.layer;
    if (order != o.order) return order < o.order;
    if (z != o.z) return z > o.z;  // farther first
    return seq < o.seq;
  }
};

SortKey keyOf(const Object* o, std::size_t seq) {
  int layer = 0, order = 0;
  if (o->sprite) {
    layer = o->sprite->layer;
    order = o->sprite->order;
  } else if (o->text) {
    layer = o->text->layer;
    order = o->text->order;
  }
  return {layer, order, o->position().z, seq};
}

bool inside(const std::array<Vec2, 4>& q, float x, float y) {
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    Vec2 a = q[i], b = q[(i + 1) % 4];
    float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
    if (s == 0) continue;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return sign != 0;  // a quad shrunk to a point holds nothing
}

std::array<Vec2, 4> quadOf(const Object* o, Vec2 size, Vec2 offset) {
  float hw = size.x / 2, hh = size.y / 2;
  Vec3 c[4] = {{offset.x - hw, offset.y - hh, 0},
               {offset.x + hw, offset.y - hh, 0},
               {offset.x + hw, offset.y + hh, 0},
               {offset.x - hw, offset.y + hh, 0}};
  std::array<Vec2, 4> out;
  for (int i = 0; i < 4; ++i) {
    Vec3 w = o->transformPoint(c[i]);
    out[i] = {w.x, w.y};
  }
  return out;
}

}  // namespace

Vec2 Engine::drawnSize(const SpriteRenderer& s) const {
  if (s.picture == s.sizedFor || s.picture.empty() || s.sizedFor.empty()) return s.size;
  Vec2 was = content_.pictureSize(s.sizedFor), now = content_.pictureSize(s.picture);
  return {s.size.x * now.x / was.x, s.size.y * now.y / was.y};
}

Object* Engine::pick(Vec3 world) const {
  Object* best = nullptr;
  SortKey bestKey{};
  std::size_t seq = 0;
  forEachObject([&](Object* o) {
    ++seq;
    if (!o->collider || !o->collider->enabled || o->destroyed_ || !o->activeInHierarchy()) return;
    if (!inside(quadOf(o, o->collider->size, o->collider->offset), world.x, world.y)) return;
    SortKey k = keyOf(o, seq);
    if (!best || bestKey < k) {
      best = o;
      bestKey = k;
    }
  });
  return best;
}

void Engine::stepParticles(Object* o) {
  auto& pe = *o->particles;
  float dt = deltaTime();
  for (auto& p : pe.particles) {
    p.age += dt;
    p.velocity.y -= pe.gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  pe.particles.erase(
      std::remove_if(pe.particles.begin(), pe.particles.end(), [&](auto& p) { return p.age >= pe.lifetime; }),
      pe.particles.end());
  if (!pe.emitting) return;
  pe.carry += pe.rate * dt;
  Quat rot = o->rotation();
  Vec3 dir = rot.rotate({pe.direction.x, pe.direction.y, 0});
  Vec3 across = rot.rotate({1, 0, 0});
  while (pe.carry >= 1) {
    pe.carry -= 1;
    ParticleEmitter::Particle p;
    float along = random_.range(-0.5f, 0.5f) * pe.spread;
    p.position = o->position() + across * along;
    float wobble = random_.range(-0.3f, 0.3f);
    p.velocity = (dir + across * wobble) * pe.speed;
    p.color = pe.startColor;
    pe.particles.push_back(p);
  }
}

DrawList Engine::drawList() {
  DrawList list;
  Object* cam = mainCamera();
  if (cam) {
    Vec3 p = cam->position();
    list.cameraCenter = {p.x, p.y};
    list.cameraHalfHeight = cam->camera->size;
    list.clear = cam->camera->background;
  }
  std::vector<std::pair<SortKey, DrawItem>> items;
  std::size_t seq = 0;
  // Whatever lies nearer than the camera (smaller z) is behind it and out of sight.
  const float nearest = cam ? cam->position().z : -std::numeric_limits<float>::infinity();
  forEachObject([&](Object* o) {
    ++seq;
    if (o->destroyed_ || !o->activeInHierarchy()) return;
    const bool behind = o->position().z < nearest;
    if (o->sprite && o->sprite->enabled && !behind) {
      DrawItem it;
      it.kind = DrawItem::Kind::Quad;
      it.quad.picture = o->sprite->picture;
      it.quad.corners = quadOf(o, drawnSize(*o->sprite), {});
      it.quad.color = o->sprite->color * o->sprite->material;
      items.push_back({keyOf(o, seq), std::move(it)});
    }
    if (o->text && !o->text->text.empty() && !behind) {
      DrawItem it;
      it.kind = DrawItem::Kind::Text;
      Vec3 p = o->position();
      it.text.text = o->text->text;
      it.text.anchor = {p.x, p.y};
      it.text.lineHeight = o->text->fontSize * o->text->scale * o->lossyScale().y;
      it.text.color = o->text->color;
      it.text.align = o->text->align;
      SortKey k{o->text->layer, o->text->order, p.z, seq};
      items.push_back({k, std::move(it)});
    }
    if (o->particles) {
      auto& pe = *o->particles;
      for (auto& p : pe.particles) {
        if (p.position.z < nearest) continue;
        DrawItem it;
        float h = pe.size / 2;
        it.quad.picture = pe.picture;
        it.quad.corners = {Vec2{p.position.x - h, p.position.y - h}, Vec2{p.position.x + h, p.position.y - h},
                           Vec2{p.position.x + h, p.position.y + h}, Vec2{p.position.x - h, p.position.y + h}};
        Color c = p.color;
        float left = 1 - p.age / pe.lifetime;
        if (left < 0.3f) c.a *= left / 0.3f;
        it.quad.color = c;
        items.push_back({SortKey{pe.layer, pe.order, p.position.z, seq}, std::move(it)});
      }
    }
  });
  std::stable_sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [k, it] : items) list.items.push_back(std::move(it));
  for (auto& g : gui_) {
    DrawItem it;
    it.kind = DrawItem::Kind::Text;
    it.text = g;
    list.items.push_back(std::move(it));
  }
  return list;
}

}  // namespace plat
