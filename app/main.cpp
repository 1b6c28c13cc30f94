// marisot: the command line. It chooses a backend (a window, or the headless runner) and runs the
// game from the title screen.
#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "SCRIPTS/classes.h"
#include "app/window/window_module.h"
#include "platform/backends/headless/runner.h"
#include "platform/engine.h"
#include "platform/number.h"

// The installed content, from the binary's own folder.
#ifndef MARISOT_INSTALLED_CONTENT
#define MARISOT_INSTALLED_CONTENT "../share/marisot"
#endif

namespace {

// The window module, beside the program, loaded the first time it is needed; null (with a message on
// `error`) when it cannot be.
void* windowSymbol(const char* name, std::string* error) {
  static void* module = nullptr;
  static std::string failure;
  if (!module && failure.empty()) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path file = (ec ? std::filesystem::path(".") : self.parent_path()) / marisot::kWindowModule;
    module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) failure = "cannot load the window module: " + std::string(::dlerror());
  }
  void* sym = module ? ::dlsym(module, name) : nullptr;
  if (!sym && error) *error = failure.empty() ? std::string("the window module lacks ") + name : failure;
  return sym;
}

const char* kUsage =
    "usage: marisot [options]\n"
    "  (none)               play in a window, starting on the title screen\n"
    "  --headless           run without a window or sound, at a fixed frame step\n"
    "  --input FILE         the input script to play ('-' reads standard input); a window plays it in real time\n"
    "  --trace FILE         where the trace goes ('-' is standard output, the default of --headless)\n"
    "  --prefs FILE         the preference file to use instead of the one in the user's data folder\n"
    "  --content DIR        read content from DIR\n"
    "  --seed N             seed of the random numbers\n"
    "  --fps N              headless frame rate (default 60)\n"
    "  --platform-code N    the platform code (0, 1 or 2) instead of the content's value\n"
    "  --check-content      check every scene, template and script; print each problem; exit 1 if any\n"
    "  --strict             with --check-content: warnings fail the check too\n"
    "  --frames N           in a window: quit after N frames (smoke tests)\n"
    "  --window-shot FILE   in a window with --frames: save what the window shows at the end as a PNG\n"
    "  --frame-times FILE   in a window: write each frame's start and end (ns) and whether it presented\n"
    "  --help               this text\n";

struct Options {
  bool headless = false;
  bool check = false;
  bool strict = false;
  std::optional<std::string> input, trace, prefs;
  std::string content;  // empty: found by findContent()
  std::uint32_t seed = 0;
  int fps = 60;
  std::optional<int> platformCode;
  long frames = 0;  // window: quit after this many frames, 0 for never
  std::optional<std::string> windowShot, frameTimes;
};

int usageError(const std::string& msg) {
  std::cerr << "marisot: " << msg << "\n" << kUsage;
  return 2;
}

bool wholeNumber(const std::string& s, long lo, long hi, long& out) {
  auto n = plat::parseNumber<long>(s);
  out = n.value_or(0);
  return n && out >= lo && out <= hi;
}

// Returns an exit status when the command line is done with (help or an error).
std::optional<int> parse(int argc, char** argv, Options& o) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    long n = 0;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--check-content") {
      o.check = true;
    } else if (a == "--strict") {
      o.strict = true;
    } else if (a == "--frames") {
      if (!value(v) || !wholeNumber(v, 1, 100000000L, n)) return usageError("--frames needs a number of frames");
      o.frames = n;
    } else if (a == "--input" || a == "--trace" || a == "--prefs" || a == "--content" || a == "--window-shot" ||
               a == "--frame-times") {
      if (!value(v) || v.empty()) return usageError(a + " needs a value");
      if (a == "--window-shot") o.windowShot = v;
      if (a == "--frame-times") o.frameTimes = v;
      if (a == "--input") o.input = v;
      if (a == "--trace") o.trace = v;
      if (a == "--prefs") o.prefs = v;
      if (a == "--content") o.content = v;
    } else if (a == "--seed") {
      if (!value(v) || !wholeNumber(v, 0, 4294967295L, n)) return usageError("--seed needs a whole number");
      o.seed = static_cast<std::uint32_t>(n);
    } else if (a == "--fps") {
      if (!value(v) || !wholeNumber(v, 1, 1000, n)) return usageError("--fps needs a frame rate from 1 to 1000");
      o.fps = static_cast<int>(n);
    } else if (a == "--platform-code") {
      if (!value(v) || !wholeNumber(v, 0, 2, n)) return usageError("--platform-code needs 0, 1 or 2");
      o.platformCode = static_cast<int>(n);
    } else {
      return usageError("unknown option '" + a + "'");
    }
  }
  if (o.headless && (o.frames || o.windowShot || o.frameTimes))
    return usageError("--frames, --window-shot and --frame-times go with the window");
  if (o.input && o.frames) return usageError("--frames goes without --input (the script says how long to play)");
  if (o.windowShot && !o.frames) return usageError("--window-shot needs --frames");
  if (o.strict && !o.check) return usageError("--strict goes with --check-content");
  return std::nullopt;
}

// The content when --content does not name it: the installed game's (<prefix>/share/marisot for
// <prefix>/bin/marisot), else the source tree's, through the link the build leaves beside the binary.
// Nothing else: no path of the machine it was built on, and never the current folder, since a desktop
// starts the game from anywhere. Empty when neither holds a title scene.
std::string findContent() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::cerr << "marisot: cannot tell where the game is installed (" << ec.message()
              << "); name the content folder with --content DIR\n";
    return {};
  }
  const std::filesystem::path places[] = {(self.parent_path() / MARISOT_INSTALLED_CONTENT).lexically_normal(),
                                          self.parent_path() / "source-content"};
  for (auto& dir : places)
    if (std::filesystem::is_regular_file(dir / "scenes" / "Title.yaml", ec)) {
      // Through the build tree's link, messages name the files where a writer edits them.
      auto real = std::filesystem::canonical(dir, ec);
      return ec ? dir.string() : real.string();
    }
  std::cerr << "marisot: cannot find the game's content in " << places[0].string()
            << "; name its folder with --content DIR\n";
  return {};
}

int checkContent(const Options& o) {
  plat::Content content(o.content);
  plat::ClassRegistry classes;
  registerGameClasses(classes);
  plat::CheckReport report = content.review(classes, "Title");
  for (auto& p : report.errors) std::cout << p << "\n";
  // Warnings come after every problem, marked, so that a writer sees what fails first.
  for (auto& w : report.warnings) {
    auto colon = w.find(": ");
    std::cout << w.substr(0, colon) << ": warning: " << w.substr(colon == std::string::npos ? w.size() : colon + 2)
              << "\n";
  }
  std::cout << "content: " << (report.errors.empty() ? "no" : std::to_string(report.errors.size())) << " problem"
            << (report.errors.size() == 1 ? "" : "s") << ", " << report.warnings.size() << " warning"
            << (report.warnings.size() == 1 ? "" : "s") << (o.strict ? " (strict: warnings fail)" : "") << "\n";
  bool failed = !report.errors.empty() || (o.strict && !report.warnings.empty());
  return failed ? 1 : 0;
}

// Reads the input script named on the command line; an exit status when it cannot be read.
std::optional<int> readScript(const Options& o, std::vector<plat::ScriptCommand>& commands, std::string& scriptName) {
  scriptName = o.input.value_or("(no script)");
  if (!o.input) return std::nullopt;
  if (*o.input == "-") scriptName = "stdin";
  auto script = *o.input == "-" ? plat::parseInputScript(std::cin, scriptName) : plat::readInputScript(*o.input);
  if (auto* error = plat::failed(script)) {
    if (error->line == 0) return usageError("cannot read the input script '" + *o.input + "': " + error->message);
    std::cerr << error->text() << "\n";
    return 2;
  }
  commands = std::move(std::get<0>(script));
  return std::nullopt;
}

// Where the trace goes: `file` when one is named, else standard output. An exit status when it cannot.
std::optional<int> openTrace(const std::string& name, std::ofstream& file, std::ostream*& out) {
  out = &std::cout;
  if (name == "-") return std::nullopt;
  file.open(name);
  if (!file) return usageError("cannot write the trace '" + name + "'");
  out = &file;
  return std::nullopt;
}

int runHeadless(const Options& o, plat::Content& content, plat::PreferenceStore& prefs) {
  std::vector<plat::ScriptCommand> commands;
  std::string scriptName;
  if (auto status = readScript(o, commands, scriptName)) return *status;
  if (!o.input) {
    // No script: run the title's first frame and stop.
    plat::ScriptCommand one;
    one.kind = plat::ScriptCommand::Kind::Frames;
    one.count = 1;
    commands.push_back(one);
  }
  std::ofstream traceFile;
  std::ostream* traceOut = nullptr;
  if (auto status = openTrace(o.trace.value_or("-"), traceFile, traceOut)) return *status;
  plat::Trace trace(*traceOut);
  plat::SilentAudio audio;
  plat::Engine engine(content, prefs, audio, nullptr, &trace, {o.seed, o.platformCode});
  registerGameClasses(engine.classes());
  engine.loadScene("Title");
  // The window module is loaded at the first screenshot only; its canvas goes with this run.
  std::unique_ptr<marisot::ScreenshotWriter> shots;
  plat::HeadlessRunner runner(
      engine, o.fps, [&](const plat::DrawList& list, const std::filesystem::path& png, std::string* why) {
        if (!shots) {
          auto open = reinterpret_cast<marisot::OpenScreenshotsFn>(windowSymbol(marisot::kOpenScreenshots, why));
          if (open) shots.reset(open(content.dir()));
        }
        return shots && shots->write(list, png, why);
      });
  int status = runner.run(commands, scriptName, std::cerr);
  trace.flush();
  return status;
}

// The window plays a script with the headless runner's commands at its fixed step, each frame shown
// and paced in real time; the player's own pointer is not read, but closing the window ends the run.
int playScriptInWindow(const Options& o, marisot::WindowBackend& window, plat::Engine& engine, plat::Trace* trace,
                       const std::vector<plat::ScriptCommand>& commands, const std::string& scriptName) {
  plat::HeadlessRunner runner(engine, o.fps,
                              [&](const plat::DrawList&, const std::filesystem::path& png, std::string* why) {
                                if (window.saveScreenshot(png)) return true;
                                if (why) *why = "cannot save the window's picture to '" + png.string() + "'";
                                return false;
                              });
  window.setTargetFrameRate(o.fps);
  plat::DrawList list;  // kept, so that each frame's list reuses the last one's storage
  runner.setAfterFrame([&](plat::Engine& e) {
    plat::FrameInput ignored;
    if (!window.poll(ignored)) return false;
    e.drawList(list);
    window.present(list);
    if (trace) trace->flush();  // a watcher (the benchmark) reads it as the game plays
    window.pace();
    return true;
  });
  return runner.run(commands, scriptName, std::cerr);
}

int runWindow(const Options& o, plat::Content& content, plat::PreferenceStore& prefs) {
  std::vector<plat::ScriptCommand> commands;
  std::string scriptName;
  if (auto status = readScript(o, commands, scriptName)) return *status;
  std::ofstream traceFile, frameFile;
  std::ostream* traceOut = nullptr;
  std::optional<plat::Trace> trace;
  if (o.trace) {
    if (auto status = openTrace(*o.trace, traceFile, traceOut)) return *status;
    trace.emplace(*traceOut);
  }
  if (o.frameTimes) {
    frameFile.open(*o.frameTimes);
    if (!frameFile) return usageError("cannot write the frame times '" + *o.frameTimes + "'");
  }

  std::string why;
  auto open = reinterpret_cast<marisot::OpenWindowFn>(windowSymbol(marisot::kOpenWindow, &why));
  std::unique_ptr<marisot::WindowBackend> backend(open ? open(content.dir(), &why) : nullptr);
  if (!backend) throw std::runtime_error(why);
  marisot::WindowBackend& window = *backend;
  if (o.frameTimes) window.logFrames(&frameFile);
  plat::Engine engine(content, prefs, window.audio(), &window, trace ? &*trace : nullptr, {o.seed, o.platformCode});
  registerGameClasses(engine.classes());
  engine.loadScene("Title");
  if (o.input) {
    int status = playScriptInWindow(o, window, engine, trace ? &*trace : nullptr, commands, scriptName);
    if (trace) trace->flush();
    return status;
  }
  plat::FrameInput input;
  plat::DrawList list;
  double dt = 1.0 / 60;
  for (long frame = 1; window.poll(input) && !engine.quitRequested(); ++frame) {
    engine.frame(input, dt);
    engine.drawList(list);
    window.present(list);
    if (o.frames && frame >= o.frames) {
      if (o.windowShot && !window.saveScreenshot(*o.windowShot)) {
        std::cerr << "marisot: cannot save the window's picture to '" << *o.windowShot << "'\n";
        return 1;
      }
      break;
    }
    dt = window.pace();
  }
  if (trace) trace->flush();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (auto status = parse(argc, argv, o)) return *status;
  if (o.content.empty() && (o.content = findContent()).empty()) return 1;
  if (o.check) return checkContent(o);
  try {
    plat::Content content(o.content);
    if (!content.hasScene("Title")) {
      std::cerr << "marisot: no title scene in the content folder '" << o.content << "'\n";
      return 1;
    }
    plat::PreferenceStore prefs(o.prefs ? std::filesystem::path(*o.prefs) : plat::PreferenceStore::defaultPath(),
                                &std::cerr);
    return o.headless ? runHeadless(o, content, prefs) : runWindow(o, content, prefs);
  } catch (const plat::ContentError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "marisot: " << e.what() << "\n";
    return 1;
  }
}
