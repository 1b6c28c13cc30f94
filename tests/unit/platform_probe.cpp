/*
 * Records what the engine does to a Probe as text stamped with the frame number, so that tests can
 * compare whole sequences of calls. The callbacks, messages and routines of every Probe write to
 * one log shared by the process, which stamped() and framesOf() read back. A Rig empties that log,
 * registers the test classes and only then loads its scene, so the log starts with that scene's
 * own awake lines. Sounds, errors and trace lines are kept per Rig instead.
 */
#include "platform_probe.h"

#include "json_reader.h"
#include "platform/trace.h"
#include "test_classes.h"

namespace probe {

std::filesystem::path fixtures() { return std::filesystem::path(MARISOT_TEST_DIR) / "fixtures" / "platform"; }

std::vector<Entry>& log() {
  static std::vector<Entry> entries;
  return entries;
}

void say(const plat::Engine& e, std::string text) { log().push_back({e.frameNumber(), std::move(text)}); }

std::vector<std::string> stamped(std::string_view prefix) {
  std::vector<std::string> out;
  for (auto& e : log())
    if (e.text.rfind(prefix, 0) == 0) out.push_back(std::to_string(e.frame) + " " + e.text);
  return out;
}

std::vector<long> framesOf(std::string_view text) {
  std::vector<long> out;
  for (auto& e : log())
    if (e.text == text) out.push_back(e.frame);
  return out;
}

// ---------------------------------------------------------------- Probe

void Probe::describe(plat::ClassBuilder<Probe>& c) {
  // placesInGUI is not registered here, so a test sets it in code; "ping" must stay registered
  // because update() invokes it by that name.
  c.field("tag", &Probe::tag)
      .field("ticks", &Probe::ticks)
      .field("watch", &Probe::watch)
      .field("actFrame", &Probe::actFrame)
      .field("victim", &Probe::victim)
      .field("peer", &Probe::peer)
      .field("next", &Probe::next)
      .field("quitOnPress", &Probe::quitOnPress)
      .message("ping", &Probe::ping)
      .message("note", &Probe::note)
      .message("cancelPeer", &Probe::cancelPeer)
      .message("countdown", &Probe::countdown)
      .message("twice", &Probe::twice);
}

void Probe::say(const std::string& what) const { probe::say(engine(), tag + " " + what); }

Probe::~Probe() { say("gone"); }
void Probe::awake() { say("awake"); }

void Probe::start() {
  say(std::string("start down=") + (engine().input().down ? "1" : "0"));
  if (ticks) startRoutine(tick());
}

void Probe::update() {
  say("update");
  if (watch) {
    const plat::FrameInput& in = engine().input();
    plat::Object* over = engine().pick(engine().pointerWorld());
    say(std::string("input ") + (in.down ? "D" : "-") + (in.held ? "H" : "-") + (in.up ? "U" : "-") +
        (in.back ? "B" : "-") + " over " + (over ? over->name() : "nothing"));
  }
  if (quitOnPress && engine().input().down) engine().quit();
  // The default actFrame of -1 matches no frame, as numbers start at 0 before the first one. An
  // unset victim or an empty next skips just its own step.
  if (engine().frameNumber() == actFrame) {
    invoke("ping", 0);
    if (victim) engine().destroy(victim.get());
    if (!next.empty()) engine().loadScene(next);
  }
}

void Probe::onGUI() {
  if (placesInGUI <= 0) return;
  for (int i = 0; i < placesInGUI; ++i) engine().create(tag + " gui " + std::to_string(i));
  say("placed " + std::to_string(placesInGUI) + " in onGUI");
  // Back to zero, so the objects are placed by one drawing call and not again by the next.
  placesInGUI = 0;
}

void Probe::ping() { say("ping"); }
void Probe::note(int n) { say("note " + std::to_string(n)); }

void Probe::cancelPeer() {
  say("cancelPeer");
  if (auto* other = peer ? peer->behaviour<Probe>() : nullptr) other->cancelInvoke();
}

// countdown(2) logs 2, 1 and 0, with a 0.1 s wait before the 1 and before the 0; zero or less logs
// the single first line.
plat::Routine Probe::countdown(int n) {
  say("countdown " + std::to_string(n));
  while (n > 0) {
    co_await plat::wait(0.1);
    say("countdown " + std::to_string(--n));
  }
}

plat::Routine Probe::twice() {
  say("twice 1");
  co_await plat::wait(0.002);
  say("twice 2");
}

plat::Routine Probe::tick() {
  for (;;) {
    co_await plat::wait(0.002);
    say("routine");
  }
}

// ---------------------------------------------------------------- the rig

void RecordingAudio::add(const char* what, int s, const std::string& clip, float v) {
  std::string c = std::string(what) + " " + std::to_string(s);
  // An empty clip and a negative volume mean "not given" and are left out: stop(2) becomes "stop
  // 2". A volume of 0 is a real value and is kept.
  if (!clip.empty()) c += " " + clip;
  if (v >= 0) c += " " + plat::formatFloat(v);
  calls.push_back(c);
}

Rig::Rig(const char* scene, std::filesystem::path dir, std::filesystem::path fallback)
    : content(std::move(dir), std::move(fallback)), engine(content, prefs, audio, nullptr, &trace) {
  log().clear();
  // The handler holds this rig's address, so a Rig has to stay where it was built.
  engine.onError = [this](const std::string& e) { errors.push_back(e); };
  registerTestClasses(engine.classes());
  if (scene) engine.loadImmediately(scene);
}

// Each frame gets the same input, so a set `down` is seen n times. A press that is then held takes
// two calls with different inputs.
void Rig::frames(int n, plat::FrameInput in) {
  for (int i = 0; i < n; ++i) engine.frame(in, dt);
}

std::vector<std::string> Rig::traced(std::string_view ev) const {
  std::vector<std::string> out;
  std::istringstream in(traceText.str());
  for (std::string line; std::getline(in, line);)
    if (testjson::parse(line).text("ev") == ev) out.push_back(line);
  return out;
}

plat::Object& Rig::obj(const std::string& name) const {
  plat::Object* o = engine.findAny(name);
  if (!o) throw std::runtime_error("no object named " + name);
  return *o;
}

Probe& Rig::probe(const std::string& name) const {
  Probe* p = obj(name).behaviour<Probe>();
  if (!p) throw std::runtime_error(name + " has no Probe");
  return *p;
}

}  // namespace probe
