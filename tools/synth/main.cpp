// synth-render IN.song OUT.wav   renders a song to a WAV file
// synth-render --check FILE...   parses songs and reports each problem as file:line: message
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/synth/synth.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: synth-render IN.song OUT.wav\n"
               "       synth-render --check FILE.song...\n");
  return 2;
}

void report(const std::string& file, const synth::ParseError& e) {
  std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), e.line, e.message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // This test comes before the argument count is looked at, because a check takes a list of files
  // of varying length.
  if (argc >= 2 && std::string(argv[1]) == "--check") {
    int bad = 0;
    for (int i = 2; i < argc; ++i) {
      auto song = synth::loadSong(argv[i]);
      if (auto* e = std::get_if<synth::ParseError>(&song)) {
        report(argv[i], *e);
        // A bad file doesn't stop the loop, so one run reports on every file named; the exit code
        // is 1 if one or more failed.
        ++bad;
      }
    }
    return bad ? 1 : 0;
  }
  if (argc != 3) return usage();
  auto song = synth::loadSong(argv[1]);
  if (auto* e = std::get_if<synth::ParseError>(&song)) {
    report(argv[1], *e);
    return 1;
  }
  // The clock brackets render alone, leaving out parsing and writing the file.
  const auto t0 = std::chrono::steady_clock::now();
  synth::Pcm pcm = synth::render(std::get<synth::Song>(song));
  const auto t1 = std::chrono::steady_clock::now();
  if (!synth::writeWav(argv[2], pcm)) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  // Digital silence has peak 0, whose logarithm is minus infinity, so -99.0 is printed instead. A
  // peak of 16384 prints as -6.0 dBFS.
  int peak = 0;
  for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
  std::printf("%s: %.3f s, peak %.1f dBFS, rendered in %.1f ms\n", argv[2], pcm.seconds(),
              peak ? 20 * std::log10(peak / 32767.0) : -99.0,
              std::chrono::duration<double, std::milli>(t1 - t0).count());
  return 0;
}
