// What one frame of the scene platform costs: an idle scene; busy ones where 50 to 1600 objects each
// have a per-frame call and a routine that waits 0.01 s in a loop (so it resumes every frame at 60 fps),
// whose time per object should stay flat; a real story scene as it is read (its colliders, the pick
// under the pointer, a line being revealed); and the load of each scene of the game, from a new start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "SCRIPTS/classes.h"
#include "SCRIPTS/story/ScenePlayer.h"
#include "platform/engine.h"

namespace {

namespace fs = std::filesystem;

class BenchTicker : public plat::Behaviour {
 public:
  static void describe(plat::ClassBuilder<BenchTicker>&) {}
  void start() override { startRoutine(loop()); }
  void update() override { ++updates; }
  long updates = 0;
  long resumes = 0;

 private:
  plat::Routine loop() {
    for (;;) {
      co_await plat::wait(0.01);
      ++resumes;
    }
  }
};

constexpr int kBusyCounts[] = {50, 100, 200, 400, 800, 1600};
constexpr const char* kCamera =
    "  - name: Main Camera\n"
    "    position: [0, 0, -10]\n"
    "    camera: {size: 5, main: true}\n";

// The scenes live in a folder of their own for the run, removed at exit.
struct BenchContent {
  fs::path dir = fs::temp_directory_path() / ("marisot-bench-" + std::to_string(::getpid()));
  BenchContent() {
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Idle.yaml") << "objects:\n" << kCamera;
    for (int n : kBusyCounts) {
      std::ofstream busy(dir / "scenes" / ("Busy " + std::to_string(n) + ".yaml"));
      busy << "objects:\n" << kCamera;
      for (int i = 0; i < n; ++i)
        busy << "  - name: Ticker " << i << "\n    position: [" << (i % 40) - 20 << ", " << (i / 40) - 20
             << ", 0]\n    behaviours: [{class: BenchTicker}]\n";
    }
  }
  ~BenchContent() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

const fs::path& contentDir() {
  static BenchContent content;
  return content.dir;
}

void frameOf(benchmark::State& state, const std::string& scene, int objects = 0) {
  plat::Content content(contentDir());
  plat::PreferenceStore prefs;
  plat::SilentAudio audio;
  plat::Engine engine(content, prefs, audio, nullptr, nullptr);
  engine.classes().add<BenchTicker>("BenchTicker");
  engine.loadImmediately(scene);
  plat::FrameInput input;
  engine.frame(input, 1.0 / 60);  // the start calls
  for (auto _ : state) engine.frame(input, 1.0 / 60);
  state.SetItemsProcessed(state.iterations());  // frames
  state.counters["routines"] = static_cast<double>(engine.routineCount());
  if (objects)
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(objects) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void IdleFrame(benchmark::State& state) { frameOf(state, "Idle"); }
void BusyFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  frameOf(state, "Busy " + std::to_string(n), n);
}

// A story scene being read: the pointer on the text bar, so that the pick finds its collider every
// frame; each line revealed letter by letter, and a tap for the next once it is shown. At the choice
// the scene starts over (not timed).
void StoryFrame(benchmark::State& state) {
  const char* scene = "Scene - Murder Route";
  plat::Content content(MARISOT_CONTENT_DIR);
  plat::PreferenceStore prefs;
  plat::SilentAudio audio;
  std::unique_ptr<plat::Engine> engine;
  plat::Vec2 onBar;
  auto begin = [&] {
    engine = std::make_unique<plat::Engine>(content, prefs, audio, nullptr, nullptr);
    registerGameClasses(engine->classes());
    engine->loadImmediately(scene);
    engine->frame({}, 1.0 / 60);
    plat::Object* bar = engine->find("Scene");
    onBar = engine->worldToScreen(bar ? bar->position() : plat::Vec3{});
  };
  begin();
  long revealing = 0, frames = 0;
  bool pressed = false;
  for (auto _ : state) {
    plat::FrameInput in;
    in.pointer = onBar;
    plat::Object* text = engine->find("Text");
    ScenePlayer* p = text ? text->behaviour<ScenePlayer>() : nullptr;
    if (p && p->ready && !p->choiceWait && !engine->find("marisot intro bg")) {
      // A tap: down in one frame, up in the next.
      in.down = !pressed;
      in.held = !pressed;
      in.up = pressed;
      pressed = !pressed;
    } else {
      ++revealing;
    }
    engine->frame(in, 1.0 / 60);
    ++frames;
    if (engine->sceneName() != scene || (p && p->choiceWait)) {
      state.PauseTiming();
      begin();
      pressed = false;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["revealing"] = frames ? static_cast<double>(revealing) / frames : 0;  // share of frames
  state.counters["colliders"] = 0;
  engine->forEachObject([&](plat::Object* o) {
    if (o->collider) state.counters["colliders"] += 1;
  });
}

// A scene's load as a play meets it: a new start (nothing read yet), the scene built and its start
// calls run, which read its scene script.
void SceneLoad(benchmark::State& state, const std::string& scene) {
  for (auto _ : state) {
    plat::Content content(MARISOT_CONTENT_DIR);
    plat::PreferenceStore prefs;
    plat::SilentAudio audio;
    plat::Engine engine(content, prefs, audio, nullptr, nullptr);
    registerGameClasses(engine.classes());
    engine.loadImmediately(scene);
    engine.frame({}, 1.0 / 60);
  }
}

}  // namespace

BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BusyFrame)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoryFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  plat::Content content(MARISOT_CONTENT_DIR);
  for (const auto& scene : content.sceneNames())
    benchmark::RegisterBenchmark(("SceneLoad/" + scene).c_str(), SceneLoad, scene)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
