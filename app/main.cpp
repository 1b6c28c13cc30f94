// marisot: the command line. It chooses a backend (a window, or the headless runner) and runs the
// game from the title screen.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/headless/runner.h"
#include "platform/backends/sdl/window.h"
#include "platform/engine.h"
#include "platform/number.h"

// The installed content, from the binary's own folder.
#ifndef MARISOT_INSTALLED_CONTENT
#define MARISOT_INSTALLED_CONTENT "../share/marisot"
#endif

namespace {

const char* kUsage =
    "usage: marisot [options]\n"
    "  (none)               play in a window, starting on the title screen\n"
    "  --headless           run without a window or sound, at a fixed frame step\n"
    "  --input FILE         with --headless: the input script to play ('-' reads standard input)\n"
    "  --trace FILE         with --headless: where the trace goes ('-', the default, is standard output)\n"
    "  --prefs FILE         the preference file to use instead of the one in the user's data folder\n"
    "  --content DIR        read content from DIR\n"
    "  --seed N             seed of the random numbers\n"
    "  --fps N              headless frame rate (default 60)\n"
    "  --platform-code N    the platform code (0, 1 or 2) instead of the content's value\n"
    "  --check-content      check every scene, template and script; print each problem; exit 1 if any\n"
    "  --strict             with --check-content: warnings fail the check too\n"
    "  --frames N           in a window: quit after N frames (smoke tests)\n"
    "  --window-shot FILE   in a window with --frames: save what the window shows at the end as a PNG\n"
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
  std::optional<std::string> windowShot;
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
    } else if (a == "--input" || a == "--trace" || a == "--prefs" || a == "--content" || a == "--window-shot") {
      if (!value(v) || v.empty()) return usageError(a + " needs a value");
      if (a == "--window-shot") o.windowShot = v;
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
  if (!o.headless && (o.input || o.trace)) return usageError("--input and --trace go with --headless");
  if (o.headless && (o.frames || o.windowShot)) return usageError("--frames and --window-shot go with the window");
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
    if (std::filesystem::is_regular_file(dir / "scenes" / "Title.yaml", ec)) return dir.string();
  std::cerr << "marisot: cannot find the game's content in " << places[0].string()
            << "; name its folder with --content DIR\n";
  return {};
}

int checkContent(const Options& o) {
  plat::Content content(o.content);
  plat::CheckReport report = content.review("Title");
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

int runHeadless(const Options& o, plat::Content& content, plat::PreferenceStore& prefs) {
  std::vector<plat::ScriptCommand> commands;
  std::string scriptName = o.input.value_or("(no script)");
  if (o.input) {
    if (*o.input == "-") scriptName = "stdin";
    auto script = *o.input == "-" ? plat::parseInputScript(std::cin, scriptName) : plat::readInputScript(*o.input);
    if (auto* error = plat::failed(script)) {
      if (error->line == 0) return usageError("cannot read the input script '" + *o.input + "': " + error->message);
      std::cerr << error->text() << "\n";
      return 2;
    }
    commands = std::move(std::get<0>(script));
  } else {
    // No script: run the title's first frame and stop.
    plat::ScriptCommand one;
    one.kind = plat::ScriptCommand::Kind::Frames;
    one.count = 1;
    commands.push_back(one);
  }
  std::ofstream traceFile;
  std::ostream* traceOut = &std::cout;
  if (o.trace && *o.trace != "-") {
    traceFile.open(*o.trace);
    if (!traceFile) return usageError("cannot write the trace '" + *o.trace + "'");
    traceOut = &traceFile;
  }
  plat::Trace trace(*traceOut);
  plat::SilentAudio audio;
  plat::Engine engine(content, prefs, audio, nullptr, &trace, {o.seed, o.platformCode});
  engine.loadScene("Title");
  plat::HeadlessRunner runner(engine, o.fps,
                              [&](const plat::DrawList& list, const std::filesystem::path& png, std::string* why) {
                                return plat::sdl::writeScreenshot(list, content.dir(), png, why);
                              });
  int status = runner.run(commands, scriptName, std::cerr);
  trace.flush();
  return status;
}

int runWindow(const Options& o, plat::Content& content, plat::PreferenceStore& prefs) {
  plat::sdl::Window window(content.dir());
  plat::Engine engine(content, prefs, window.audio(), &window, nullptr, {o.seed, o.platformCode});
  engine.loadScene("Title");
  plat::FrameInput input;
  double dt = 1.0 / 60;
  for (long frame = 1; window.poll(input) && !engine.quitRequested(); ++frame) {
    engine.frame(input, dt);
    window.present(engine.drawList());
    if (o.frames && frame >= o.frames) {
      if (o.windowShot && !window.saveScreenshot(*o.windowShot)) {
        std::cerr << "marisot: cannot save the window's picture to '" << *o.windowShot << "'\n";
        return 1;
      }
      break;
    }
    dt = window.pace();
  }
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
