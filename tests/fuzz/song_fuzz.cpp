// The song parser with its renderer: any text gives a song within the length bound, or an error naming a
// line of the text; a song renders to exactly its length.
#include <algorithm>
#include <cmath>

#include "fuzz_support.h"
#include "platform/synth/synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = synth::parseSong(text);
  const long lines = 1 + std::count(text.begin(), text.end(), '\n');
  if (const plat::Error* e = plat::failed(parsed)) {
    FUZZ_EXPECT(e->line >= 1 && e->line <= lines && !e->message.empty());
    return 0;
  }
  const synth::Song& song = std::get<synth::Song>(parsed);
  FUZZ_EXPECT(song.seconds() <= synth::kMaxSongSeconds);
  // A low rate keeps each run short; the renderer's work is the same at any rate.
  constexpr int kRate = 4000;
  synth::Pcm pcm = synth::render(song, kRate, 1);
  FUZZ_EXPECT(pcm.channels == 2 && pcm.samples.size() % 2 == 0);
  FUZZ_EXPECT(std::abs(pcm.seconds() - song.seconds()) <= 2.0 / kRate);
  return 0;
}
