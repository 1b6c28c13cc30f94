#pragma once
// What the platform tests share: the Probe behaviour that logs what the platform calls, a recording
// sound output, and a rig that runs an engine over the fixture folder with an in-memory store.
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/headless/runner.h"
#include "platform/engine.h"

namespace probe {

std::filesystem::path fixtures();  // tests/fixtures/platform

struct Entry {
  long frame;
  std::string text;
};
std::vector<Entry>& log();
void say(const plat::Engine& e, std::string text);
// "frame text" for every entry whose text starts with `prefix` (all when empty).
std::vector<std::string> stamped(std::string_view prefix = {});
// The frames of the entries with exactly this text.
std::vector<long> framesOf(std::string_view text);

// Logs "<tag> <call>" for awake, start, update, its messages and its removal.
class Probe : public plat::Behaviour {
 public:
  std::string tag;
  bool ticks = false;  // runs a routine that logs "routine" every 0.002 s
  bool watch = false;  // logs the frame's input and what lies under the pointer
  int actFrame = -1;   // in that frame's update: invoke "ping", destroy `victim`, load `next`
  plat::ObjRef victim;
  plat::ObjRef peer;  // whose invocations "cancelPeer" cancels
  std::string next;
  bool quitOnPress = false;  // asks the game to quit in the frame the button goes down
  int placesInGUI = 0;       // in its next drawing call, makes that many new objects (and logs it)

  static void describe(plat::ClassBuilder<Probe>& c);
  ~Probe() override;
  void awake() override;
  void start() override;
  void update() override;
  void onGUI() override;

  void ping();
  void note(int n);
  void cancelPeer();
  plat::Routine countdown(int n);
  plat::Routine twice();

 private:
  void say(const std::string& what) const;
  plat::Routine tick();
};

class RecordingAudio : public plat::AudioOut {
 public:
  std::vector<std::string> calls;
  void oneShot(int s, const std::string& clip, float v) override { add("oneShot", s, clip, v); }
  void play(int s, const std::string& clip, bool loop, float v) override {
    add(loop ? "play loop" : "play", s, clip, v);
  }
  void stop(int s) override { add("stop", s); }
  void setVolume(int s, float v) override { add("setVolume", s, "", v); }
  void setListenerVolume(float v) override { add("listener", 0, "", v); }
  void release(int s) override { add("release", s); }

 private:
  void add(const char* what, int s, const std::string& clip = "", float v = -1);
};

struct Rig {
  // `fallback` is searched for what `dir` lacks.
  explicit Rig(const char* scene = nullptr, std::filesystem::path dir = fixtures(),
               std::filesystem::path fallback = {});

  void frames(int n, plat::FrameInput in = {});
  // Trace lines of one kind of event.
  std::vector<std::string> traced(std::string_view ev) const;
  plat::Object& obj(const std::string& name) const;
  Probe& probe(const std::string& name) const;

  double dt = 1.0 / 60;
  plat::Content content;
  plat::PreferenceStore prefs;
  RecordingAudio audio;
  std::ostringstream traceText;
  plat::Trace trace{traceText};
  std::vector<std::string> errors;
  plat::Engine engine;
};

}  // namespace probe
