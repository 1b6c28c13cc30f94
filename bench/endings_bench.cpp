// The CPU cost of playing the whole story: every one of the sixteen endings in English, French and
// Spanish from a new installation, "Skip" held through every line, each play a process of its own
// (`marisot --headless`), as the scripted checks run it. Prints the CPU seconds of the 48 processes.
//
//   endings_bench [PATH/TO/marisot] [--keep DIR]
//
// The input scripts are found first by playing each road in-process (not counted), then replayed by
// the real program; every play must reach its ending scene.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SCRIPTS/classes.h"
#include "SCRIPTS/story/ScenePlayer.h"
#include "platform/backends/headless/runner.h"
#include "platform/engine.h"

namespace {

namespace fs = std::filesystem;

struct Road {
  int arc, route, ending;  // the choice taken in the prologue, the arc scene and the route scene
  const char* endingScene;
  int number;
};

const Road kRoads[] = {
    {1, 1, 1, "Scene - Duo Ending", 5},
    {1, 1, 2, "Scene - Insanity Ending", 6},
    {1, 2, 1, "Scene - Slave Ending", 7},
    {1, 2, 2, "Scene - Loser Ending", 8},
    {2, 1, 1, "Scene - Hospital Ending", 3},
    {2, 1, 2, "Scene - Otaku Ending", 4},
    {2, 2, 1, "Scene - Idol Ending", 1},
    {2, 2, 2, "Scene - Normal Guy Ending", 2},
    {3, 1, 1, "Scene2 - Jail Ending", 11},
    {3, 1, 2, "Scene2 - Marisot Murder Ending", 12},
    {3, 2, 1, "Scene2 - Best Friends Ending", 9},
    {3, 2, 2, "Scene2 - Ignored Ending", 10},
    {4, 1, 1, "Scene4 - Lovers Ending", 13},
    {4, 1, 2, "Scene4 - Yandere Ending", 14},
    {4, 2, 1, "Scene4 - Evil Time Machine Ending", 15},
    {4, 2, 2, "Scene4 - Good Time Machine Ending", 16},
};
const char* const kLanguages[] = {"English", "French", "Spanish"};

// Plays one road in-process, choosing each command from what the game shows, and returns the
// commands as an input script.
struct Recorder {
  plat::Content content{MARISOT_CONTENT_DIR};
  plat::PreferenceStore prefs;
  plat::SilentAudio audio;
  std::ostringstream traceOut;
  plat::Trace trace{traceOut};
  plat::Engine engine{content, prefs, audio, nullptr, &trace};
  plat::HeadlessRunner runner{engine, 60};
  std::string script;
  long frames = 0;

  Recorder() {
    registerGameClasses(engine.classes());
    engine.loadScene("Title");
  }

  bool say(const std::string& line) {
    std::istringstream in(line + "\n");
    auto commands = plat::parseInputScript(in);
    if (plat::failed(commands)) return false;
    std::ostringstream err;
    if (runner.run(std::get<0>(commands), "recorded", err) != 0) {
      std::cerr << err.str();
      return false;
    }
    script += line + "\n";
    return true;
  }

  bool shown(const std::string& name) const { return engine.find(name) != nullptr; }

  bool playScene(int choice) {
    const std::string here = engine.sceneName();
    for (int guard = 0; guard < 20000 && engine.sceneName() == here; ++guard) {
      plat::Object* text = engine.find("Text");
      auto* p = text ? text->behaviour<ScenePlayer>() : nullptr;
      bool ok;
      if (shown("marisot intro bg") || !p)
        ok = say("frames 1");
      else if (p->choiceWait && p->ready && p->whichChoice == 0 && p->insObj.alive())
        ok = say("tap Choice " + std::to_string(choice));
      else if (shown("Skip"))
        ok = say("press Skip") && say("frames 30") && say("release");
      else
        ok = say("tap Scene");
      if (!ok) return false;
    }
    return engine.sceneName() != here;
  }

  bool play(const Road& r, const char* language) {
    std::set<int> seen;  // the prologue offers its third way after five endings seen, its fourth after ten
    for (int k = 1; static_cast<int>(seen.size()) < (r.arc == 4 ? 10 : r.arc == 3 ? 5 : 0); ++k)
      if (k != r.number) seen.insert(k);
    for (int k : seen)
      if (!say("pref Ending" + std::to_string(k) + " 1")) return false;
    if (!say("frames 1") || !say(std::string("tap ") + language) || !say("wait 1") || !say("tap Start") ||
        !say("wait 1"))
      return false;
    for (int c : {r.arc, r.route, r.ending, 0})
      if (!playScene(c)) return false;
    frames = engine.frameNumber();
    return say("wait 2");
  }
};

double cpuSecondsOfChildren() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int runPlay(const std::string& program, const fs::path& script, const fs::path& prefs, const fs::path& trace) {
  pid_t pid = fork();
  if (pid == 0) {
    execl(program.c_str(), program.c_str(), "--headless", "--prefs", prefs.c_str(), "--input", script.c_str(),
          "--trace", trace.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = MARISOT_PROGRAM;
  fs::path keep;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--keep" && i + 1 < argc)
      keep = argv[++i];
    else
      program = a;
  }
  fs::path dir = keep.empty() ? fs::temp_directory_path() / ("marisot-endings-" + std::to_string(getpid())) : keep;
  fs::create_directories(dir);

  struct Play {
    std::string name, endingScene;
    fs::path script;
  };
  std::vector<Play> plays;
  long frames = 0;
  for (const char* lang : kLanguages) {
    for (const Road& r : kRoads) {
      Recorder rec;
      std::string name = std::string(lang) + " " + std::to_string(r.number);
      if (!rec.play(r, lang)) {
        std::cerr << name << ": the road could not be played\n";
        return 1;
      }
      frames += rec.frames;
      fs::path script = dir / (std::string(lang) + "-" + std::to_string(r.number) + ".txt");
      std::ofstream(script) << rec.script;
      plays.push_back({name, r.endingScene, script});
    }
  }

  int failures = 0;
  double before = cpuSecondsOfChildren();
  for (auto& p : plays) {
    fs::path prefs = dir / "prefs", trace = p.script;
    trace.replace_extension(".jsonl");
    fs::remove(prefs);
    if (runPlay(program, p.script, prefs, trace) != 0) {
      std::cerr << p.name << ": the program failed\n";
      ++failures;
    }
  }
  double cpu = cpuSecondsOfChildren() - before;
  for (auto& p : plays) {
    fs::path trace = p.script;
    trace.replace_extension(".jsonl");
    std::ifstream in(trace);
    std::stringstream all;
    all << in.rdbuf();
    if (all.str().find("\"name\":\"" + p.endingScene + "\"") == std::string::npos) {
      std::cerr << p.name << ": never reached " << p.endingScene << "\n";
      ++failures;
    }
  }
  std::printf("plays %zu  frames %ld  cpu_seconds %.3f  per_play_ms %.1f  per_frame_us %.2f\n", plays.size(), frames,
              cpu, cpu * 1000 / plays.size(), cpu * 1e6 / frames);
  if (keep.empty()) fs::remove_all(dir);
  return failures ? 1 : 0;
}
