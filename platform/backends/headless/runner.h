#pragma once
// The headless runner: plays the game from an input script at a fixed frame step, with no window and
// no sound device. Every command is one line; README.md ("Command line") lists the commands and the
// trace's events.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/result.h"

namespace plat {

struct ScriptCommand {
  enum class Kind {
    Frames,
    Wait,
    Press,
    Release,
    ReleaseHere,
    Tap,
    Hold,
    Point,
    PressAt,
    ReleaseAt,
    Back,
    Pref,
    Load,
    Dump,
    DumpPrefs,
    Screenshot
  };
  Kind kind = Kind::Frames;
  int line = 0;
  std::string name;  // object, scene, key or file
  std::string value;
  int count = 0;
  double seconds = 0;
  Vec2 point;
};

// Reads a whole script; the first bad line is the error (`name` is the file it names).
Result<std::vector<ScriptCommand>> parseInputScript(std::istream& in, const std::string& name = "script");
// The same from a file; a folder or a file that cannot be read is an error of line 0.
Result<std::vector<ScriptCommand>> readInputScript(const std::filesystem::path& file);

using ScreenshotWriter = std::function<bool(const DrawList&, const std::filesystem::path&, std::string* error)>;

class HeadlessRunner {
 public:
  HeadlessRunner(Engine& engine, int fps, ScreenshotWriter screenshot = {});

  // Runs after every frame; false ends the run (the window that shows the frames was closed). The
  // window plays a script this way, in real time.
  void setAfterFrame(std::function<bool(Engine&)> hook) { afterFrame_ = std::move(hook); }

  // Plays the commands; returns 0, or 2 after writing a message naming the script line to `err`.
  int run(const std::vector<ScriptCommand>& commands, const std::string& scriptName, std::ostream& err);

  // The pieces a test can drive directly.
  void frames(int n);
  // Moves the pointer over the centre of the collider of the first active object of that name.
  bool pointAt(const std::string& name);
  void press();
  void release();
  void dump(const std::string& name);
  void dumpPrefs();

 private:
  void step(FrameInput in);
  bool ended() const { return stopped_ || engine_.quitRequested(); }
  Engine& engine_;
  std::function<bool(Engine&)> afterFrame_;
  bool stopped_ = false;
  double dt_;
  ScreenshotWriter screenshot_;
  Vec2 pointer_;
  bool held_ = false;
};

}  // namespace plat
