// Rendering the game's songs when they are loaded: milliseconds per song, for every song in content.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/synth/synth.h"

namespace {

void RenderSong(benchmark::State& state, std::filesystem::path file) {
  for (auto _ : state) benchmark::DoNotOptimize(synth::renderFile(file));
}

const bool registered = [] {
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(MARISOT_CONTENT_DIR) / "sound"))
    if (e.path().extension() == ".song") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (auto& f : files)
    benchmark::RegisterBenchmark(("Render/" + f.stem().string()).c_str(), RenderSong, f)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
