// What one frame of the scene platform costs: an idle scene, and a busy one where 200 objects each
// have a per-frame call and a routine that waits 0.01 s in a loop (so it resumes every frame at 60 fps).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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

constexpr int kBusyObjects = 200;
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
    std::ofstream busy(dir / "scenes" / "Busy.yaml");
    busy << "objects:\n" << kCamera;
    for (int i = 0; i < kBusyObjects; ++i)
      busy << "  - name: Ticker " << i << "\n    position: [" << (i % 20) - 10 << ", " << (i / 20) - 5
           << ", 0]\n    behaviours: [{class: BenchTicker}]\n";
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

void frameOf(benchmark::State& state, const char* scene) {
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
}

void IdleFrame(benchmark::State& state) { frameOf(state, "Idle"); }
void BusyFrame(benchmark::State& state) { frameOf(state, "Busy"); }

}  // namespace

BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BusyFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
