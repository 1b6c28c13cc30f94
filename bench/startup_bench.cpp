// From start to the first title frame on screen: the content read, the title loaded and started, one
// frame run and drawn on the software canvas. Cold: a new canvas rasterises every picture; warm: the
// canvas of an earlier start keeps them.
#include <benchmark/benchmark.h>

#include "SCRIPTS/classes.h"
#include "platform/backends/sdl/window.h"
#include "platform/engine.h"

namespace {

void firstTitleFrame(plat::sdl::OffscreenCanvas& canvas) {
  plat::Content content(MARISOT_CONTENT_DIR);
  plat::PreferenceStore prefs;
  plat::SilentAudio audio;
  plat::Engine engine(content, prefs, audio, nullptr, nullptr);
  registerGameClasses(engine.classes());
  engine.loadScene("Title");
  engine.frame({}, 1.0 / 60);
  canvas.draw(engine.drawList());
}

void StartToFirstTitleFrameCold(benchmark::State& state) {
  for (auto _ : state) {
    plat::sdl::OffscreenCanvas canvas(MARISOT_CONTENT_DIR);
    firstTitleFrame(canvas);
    state.counters["pictures"] = static_cast<double>(canvas.rasterisedCount());
  }
}
BENCHMARK(StartToFirstTitleFrameCold)->Unit(benchmark::kMillisecond);

void StartToFirstTitleFrameWarm(benchmark::State& state) {
  plat::sdl::OffscreenCanvas canvas(MARISOT_CONTENT_DIR);
  firstTitleFrame(canvas);
  std::size_t before = canvas.rasterisedCount();
  for (auto _ : state) firstTitleFrame(canvas);
  state.counters["new pictures"] = static_cast<double>(canvas.rasterisedCount() - before);
}
BENCHMARK(StartToFirstTitleFrameWarm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
