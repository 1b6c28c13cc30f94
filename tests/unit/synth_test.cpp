// The synthesizer (platform/synth) and the game's sound content (content/sound).
#include "platform/synth/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// A parse failure is recorded without stopping the test, and the caller then gets an empty Song,
// so later expectations in that test may fail as a consequence.
synth::Song parse(const std::string& text) {
  auto r = synth::parseSong(text);
  if (auto* e = std::get_if<synth::ParseError>(&r)) {
    ADD_FAILURE() << "line " << e->line << ": " << e->message;
    return {};
  }
  return std::get<synth::Song>(r);
}

// Returns -1 when the text parses, which matches no expected line number. In that case message
// keeps its earlier contents, so check the returned line before the message.
int errorLine(const std::string& text, std::string* message = nullptr) {
  auto r = synth::parseSong(text);
  auto* e = std::get_if<synth::ParseError>(&r);
  if (!e) return -1;
  if (message) *message = e->message;
  return e->line;
}

// Samples are interleaved, so one frame is one sample per channel: a stereo Pcm of 176400 samples
// has 88200 frames.
int64_t frames(const synth::Pcm& p) { return int64_t(p.samples.size()) / p.channels; }

double rms(const synth::Pcm& p) {
  double s = 0;
  for (int16_t v : p.samples) s += double(v) * v;
  return p.samples.empty() ? 0 : std::sqrt(s / double(p.samples.size()));
}

// The longest run of consecutive samples (per channel) pinned at full scale.
int clippedRun(const synth::Pcm& p) {
  // Channels are walked separately because neighbours in the interleaved data belong to different
  // channels. A single full-scale sample already gives 1, so expecting 0 means that no sample
  // reaches full scale.
  int longest = 0;
  for (int ch = 0; ch < p.channels; ++ch) {
    int run = 0;
    for (size_t i = size_t(ch); i < p.samples.size(); i += size_t(p.channels)) {
      run = std::abs(int(p.samples[i])) >= 32767 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

int peak(const synth::Pcm& p) {
  int m = 0;
  for (int16_t v : p.samples) m = std::max(m, std::abs(int(v)));
  return m;
}

const char* kInstrument = R"(
instrument lead
  wave square
  adsr 0.01 0.1 0.7 0.25
  volume 1
end
)";

TEST(Synth, LengthIsWhatTheTempoAndNotesSay) {
  // A loop lasts exactly its beats: 4 beats at 120 bpm.
  auto loop = parse(std::string("tempo 120\nloop yes\n") + kInstrument +
                    "track a lead\n  C4 D4 E4:h |\nend\ntrack b lead\n  /e (G3 A3)x3 r r |\nend\n");
  // Track a is 1 + 1 + 2 beats. Track b is six eighths and two eighth rests, also 4, and 4 beats
  // at half a second give the 2 seconds checked below. The release adds nothing because the song
  // loops.
  EXPECT_DOUBLE_EQ(loop.beats(), 4.0);
  auto pcm = synth::render(loop);
  EXPECT_EQ(pcm.sampleRate, 44100);
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(frames(pcm), 88200);
  EXPECT_NEAR(pcm.seconds(), 2.0, 1e-9);
  EXPECT_EQ(frames(synth::render(loop, 48000)), 96000);  // the game renders at the device's rate

  // A one-shot lasts its beats plus the longest release: 6 beats at 90 bpm, with patterns and ties.
  auto shot = parse(std::string("tempo 90\n") + kInstrument +
                    "pattern p\n  C4:e. D4:s ~:q\nend\ntrack a lead\n  $p $p E4:e3 E4:e3 E4:e3 r:q\nend\n");
  // Pattern p is 0.75 + 0.25 + 1 = 2 beats, so two of them make 4; three eighth triplets add 1 and
  // the rest adds 1. The tie lengthens D4 instead of adding a note, hence 2 + 2 + 3 = 7 notes.
  EXPECT_DOUBLE_EQ(shot.beats(), 6.0);
  ASSERT_EQ(shot.tracks[0].notes.size(), 7u);
  EXPECT_DOUBLE_EQ(shot.tracks[0].notes[1].beats, 1.25);  // D4 tied to the quarter after it
  EXPECT_EQ(frames(synth::render(shot)), std::llround((6 * 60.0 / 90 + 0.25) * 44100));

  // 'tail' replaces the release; swing moves off-beats but not whole beats.
  auto swung =
      parse(std::string("tempo 100\nswing 0.66\ntail 0\n") + kInstrument + "track a lead\n  /e (C4 D4)x4\nend\n");
  // A beat at tempo 100 lasts 0.6 s, so the off-beat falls at 0.396 s instead of the straight 0.3
  // s. The total stays at 4 whole beats, 2.4 s.
  EXPECT_NEAR(swung.secondsAt(0.5), 0.66 * 0.6, 1e-12);
  EXPECT_EQ(frames(synth::render(swung)), std::llround(4 * 0.6 * 44100));

  // Chords, inversions and transposition.
  auto chords = parse(std::string("transpose 2\n") + kInstrument + "track a lead\n  C4maj' t-12 A3min7 C4+E4\nend\n");
  ASSERT_EQ(chords.tracks[0].notes.size(), 3u);
  // C4 is 60 and the transposition makes it 62, so the triad is 62, 66, 69; the inversion mark
  // lifts its lowest note an octave to 74.
  EXPECT_EQ(chords.tracks[0].notes[0].pitches, (std::vector<int>{66, 69, 74}));
  // The inline t-12 adds to the song's transpose: A3 is 57, plus 2, minus 12, gives 47. It stays
  // in force for the next chord, where C4 becomes 50.
  EXPECT_EQ(chords.tracks[0].notes[1].pitches, (std::vector<int>{47, 50, 54, 57}));
  EXPECT_EQ(chords.tracks[0].notes[2].pitches, (std::vector<int>{50, 54}));

  // The WAV file says what the samples are.
  auto wav = synth::encodeWav(pcm);
  // The header takes 44 bytes and each 16-bit sample two more. The multi-byte fields read below
  // are little-endian.
  ASSERT_EQ(wav.size(), 44 + pcm.samples.size() * 2);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(wav[22] | wav[23] << 8, 2);                      // channels
  EXPECT_EQ(wav[24] | wav[25] << 8 | wav[26] << 16, 44100);  // sample rate
}

TEST(Synth, OutputIsAudibleNeverClipsAndHasNoClicks) {
  // Eight loud tracks in unison: the mix must be limited, not clipped.
  std::string text = "tempo 140\nloop yes\nreverb 0.8\necho 1/2 0.6\n";
  text += "instrument saw\n  wave saw\n  adsr 0.001 0.1 1 0.01\n  volume 1\n  echo 1\n  reverb 1\nend\n";
  for (int t = 0; t < 8; ++t) text += "track t" + std::to_string(t) + " saw\n  /e (C2maj9 G1pow)x8\nend\n";
  auto loud = parse(text);
  auto pcm = synth::render(loud);
  EXPECT_GT(rms(pcm), 1000);
  // The limit of 90 percent of full scale leaves headroom, while the rms check keeps a mix that
  // was merely turned down to near silence from passing.
  EXPECT_LT(peak(pcm), 32767 * 0.9);
  EXPECT_EQ(clippedRun(pcm), 0);

  // The same samples on one thread and on many.
  auto single = synth::render(loud, 44100, 1);
  ASSERT_EQ(single.samples.size(), pcm.samples.size());
  int diff = 0;
  for (size_t i = 0; i < pcm.samples.size(); ++i) diff = std::max(diff, std::abs(pcm.samples[i] - single.samples[i]));
  // Thread count may change a sample by at most two 16-bit steps; bit-identical output is not
  // required.
  EXPECT_LE(diff, 2);

  // A hard square note starts and ends at silence, and never jumps.
  auto note = parse(
      "tempo 60\ntail 0\ninstrument sq\n  wave square\n  adsr 0 0 1 0\n  volume 1\nend\n"
      "track a sq\n  r:0.1 A4:0.5 r:0.1\nend\n");
  auto one = synth::render(note);
  // At tempo 60 a beat is one second, so the rests and the note add up to 0.7 s, with no tail.
  ASSERT_EQ(frames(one), std::llround(0.7 * 44100));
  const int top = peak(one);
  EXPECT_GT(top, 3000);
  // The envelope has zero attack, so a soft start has to come from the renderer itself. The factor
  // 2 turns a frame number into an index into stereo samples.
  EXPECT_LT(std::abs(one.samples[size_t(0.1 * 44100) * 2]), top / 50);  // at the note's first sample
  // The note ends at 0.6 s. The check begins 20 ms later, leaving room for a short fade, and from
  // there on demands exact zeros.
  for (size_t i = size_t(0.62 * 44100) * 2; i < one.samples.size(); ++i) EXPECT_EQ(one.samples[i], 0) << i;
  EXPECT_LT(std::abs(one.samples[size_t(0.1 * 44100) * 2 + 2]), top / 20);  // and rising gently
}

TEST(Synth, ParseErrorsTellTheirLine) {
  std::string m;
  EXPECT_EQ(errorLine(std::string("tempo 100\n") + kInstrument + "track a lead\n  C4 D4\n  E4 H4\nend\n", &m), 10);
  EXPECT_NE(m.find("H4"), std::string::npos) << m;
  // The bar line comes after three beats where four are due, and the error belongs to the line
  // holding that bar line.
  EXPECT_EQ(errorLine(std::string(kInstrument) + "track a lead\n  C4 D4 E4 |\n  F4 |\nend\n", &m), 8);
  EXPECT_NE(m.find("bar"), std::string::npos) << m;
  EXPECT_EQ(errorLine("tempo 100\n\ntrack a organ\n  C4\nend\n", &m), 3);
  EXPECT_NE(m.find("organ"), std::string::npos) << m;
  EXPECT_EQ(errorLine("tempo 100\ninstrument x\n  wave sine\n  volume 2\nend\n", &m), 4);
  EXPECT_EQ(errorLine("tempo 100\n# a comment\ninstrument x\n  wave sine\n", &m), 3);
  EXPECT_NE(m.find("end"), std::string::npos) << m;
  EXPECT_EQ(errorLine("tempo fast\n", &m), 1);
  EXPECT_EQ(
      errorLine(std::string("loop yes\n") + kInstrument + "track a lead\n  C4:w\nend\ntrack b lead\n  C4:h\nend\n", &m),
      11);
  EXPECT_NE(m.find("'b'"), std::string::npos) << m;
  EXPECT_EQ(errorLine(std::string(kInstrument) + "track a lead\n  (C4 D4\n  E4\nend\n", &m), 8);
  EXPECT_EQ(errorLine(std::string(kInstrument) + "track a lead\n  $chorus\nend\n", &m), 8);
  EXPECT_EQ(errorLine(std::string(kInstrument) + "track a lead\n  C4:x\nend\n", &m), 8);
  // The first tie extends C4 and is legal; the second follows a rest and has no note to extend.
  EXPECT_EQ(errorLine(std::string(kInstrument) + "track a lead\n  C4 ~:q r ~\nend\n", &m), 8);
  EXPECT_EQ(errorLine("", &m), 1);
}

// --- The content ------------------------------------------------------------------------------------

struct ContentSong {
  std::string name;
  synth::Song song;
  synth::Pcm pcm;
};

// Parsing and rendering run once, on the first call, and the content tests share the result. A
// song that fails to parse is reported in the test that made that first call and is left out of
// the list.
const std::vector<ContentSong>& contentSongs() {
  static const std::vector<ContentSong> songs = [] {
    std::vector<ContentSong> out;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(fs::path(MARISOT_CONTENT_DIR) / "sound"))
      if (e.path().extension() == ".song") files.push_back(e.path());
    // Directory order is unspecified, so sorting keeps the order of songs and failure messages
    // stable.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
      auto r = synth::loadSong(f);
      if (auto* e = std::get_if<synth::ParseError>(&r)) {
        ADD_FAILURE() << f.string() << ":" << e->line << ": " << e->message;
        continue;
      }
      ContentSong s{f.stem().string(), std::get<synth::Song>(r), {}};
      s.pcm = synth::render(s.song);
      out.push_back(std::move(s));
    }
    return out;
  }();
  return songs;
}

TEST(SoundContent, EverySongParsesRendersAndFitsItsUse) {
  std::set<std::string> names;
  for (auto& s : contentSongs()) names.insert(s.name);
  std::vector<std::string> required = {"click",         "tap",          "secret",       "music-title", "music-street",
                                       "music-tension", "music-dark",   "music-cafe",   "music-sad",   "music-warm",
                                       "music-comic",   "music-ending", "music-mystery"};
  for (int i = 1; i <= 16; ++i) required.push_back("song-" + std::to_string(i));
  for (auto& r : required) EXPECT_TRUE(names.count(r)) << "content/sound/" << r << ".song is missing";

  for (auto& s : contentSongs()) {
    SCOPED_TRACE(s.name);
    const double secs = s.pcm.seconds();
    EXPECT_NEAR(secs, s.song.seconds(), 1.0 / 44100);
    EXPECT_GT(rms(s.pcm), 300) << "silent";
    EXPECT_EQ(clippedRun(s.pcm), 0);
    EXPECT_LT(peak(s.pcm), 32767);
    // rfind with position 0 can match only at the start, so this is a prefix test. A name with
    // neither prefix falls to the last branch and is held to the rules for short effects: no loop,
    // at most 3 seconds.
    if (s.name.rfind("music-", 0) == 0) {
      EXPECT_TRUE(s.song.loop);
      EXPECT_GE(secs, 20.0);
      EXPECT_LE(secs, 40.0);
    } else if (s.name.rfind("song-", 0) == 0) {
      EXPECT_GE(secs, 25.0);
      EXPECT_LE(secs, 45.0);
    } else {
      EXPECT_FALSE(s.song.loop);
      EXPECT_LE(secs, 3.0);
    }
    if (s.song.loop) {  // the seam: the end runs into the start as smoothly as any two samples do
      const auto& v = s.pcm.samples;
      // In stereo data the first frame is v[0], v[1] and the last is the final two samples. The
      // seam is the larger of the two per-channel jumps, and it may not exceed the largest step
      // found between neighbouring samples of the first channel.
      int seam = std::max(std::abs(v[0] - v[v.size() - 2]), std::abs(v[1] - v[v.size() - 1]));
      int typical = 0;
      for (size_t i = 2; i < v.size(); i += 2) typical = std::max(typical, std::abs(v[i] - v[i - 2]));
      EXPECT_LE(seam, typical);
    }
  }
}

// A few plain features of a song, to tell songs apart the way a listener would.
struct Features {
  // Drums count towards notesPerSecond and sound in the centroid, but are left out of the pitch
  // figures and the wave set.
  double tempo = 0, barBeats = 4, notesPerSecond = 0, centroid = 0, meanPitch = 0;
  std::vector<double> pitchClasses = std::vector<double>(12, 0.0);  // time spent on each pitch class
  std::set<synth::Wave> waves;                                      // of the pitched instruments
};

// Averages frequency weighted by magnitude, over windows of 4096 frames that start 11025 frames
// apart. The input must be stereo, and the window size a power of two for the FFT. Audio shorter
// than one window yields 0.
double centroidOf(const synth::Pcm& p) {
  const size_t n = 4096;
  const size_t total = p.samples.size() / 2;
  std::vector<double> mag(n / 2, 0.0);
  for (size_t start = 0; start + n <= total; start += 11025) {
    std::vector<std::complex<double>> x(n);
    for (size_t i = 0; i < n; ++i) {
      // The Hann window fades both ends of the slice to zero, so cutting it out of the music does
      // not smear false high frequencies into the spectrum.
      const double w = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(n));
      x[i] = w * (p.samples[2 * (start + i)] + p.samples[2 * (start + i) + 1]);
    }
    for (size_t i = 1, j = 0; i < n; ++i) {  // an in-place radix-2 FFT
      // j runs through the bit-reversed values of i: for n = 8, i = 1 gives j = 4. Swapping only
      // when i < j keeps a pair from being swapped back later.
      size_t bit = n >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
      const auto wl = std::polar(1.0, -2 * kPi / double(len));
      for (size_t i = 0; i < n; i += len) {
        std::complex<double> w(1);
        for (size_t k = 0; k < len / 2; ++k, w *= wl) {
          // Both inputs are copied out before either slot is overwritten, since each output needs
          // both.
          auto u = x[i + k], v = x[i + k + len / 2] * w;
          x[i + k] = u + v;
          x[i + k + len / 2] = u - v;
        }
      }
    }
    // The input is real, so the upper half of the spectrum mirrors the lower and is ignored.
    // Summing magnitudes lets loud passages weigh more.
    for (size_t k = 0; k < n / 2; ++k) mag[k] += std::abs(x[k]);
  }
  double num = 0, den = 0;
  // Bin 0 is the constant offset and is skipped. Bin k stands for k * rate / n, so at 44100 Hz bin
  // 100 is about 1077 Hz.
  for (size_t k = 1; k < n / 2; ++k) {
    num += mag[k] * double(k) * p.sampleRate / double(n);
    den += mag[k];
  }
  return den > 0 ? num / den : 0;
}

Features featuresOf(const ContentSong& s) {
  Features f;
  f.tempo = s.song.tempo;
  f.barBeats = s.song.barBeats;
  size_t notes = 0;
  double pitchTime = 0, pitchSum = 0;
  for (auto& t : s.song.tracks)
    for (auto& n : t.notes) {
      const auto& in = s.song.instruments[size_t(n.instrument)];
      // A drum is recognised by its sound, not its name: noise, or a short decay without sustain
      // combined with a strong slide. A plucked tone without sustain and with little slide still
      // counts as pitched.
      const bool drum =
          in.wave == synth::Wave::Noise || in.noise > 0.3 || (in.sustain == 0 && in.decay < 0.3 && in.slide > 6);
      // Counting comes before the drum check so that percussion adds to busyness. A chord counts
      // as one note here, but each of its pitches is weighted by its length below.
      ++notes;
      if (drum) continue;
      f.waves.insert(in.wave);
      for (int pitch : n.pitches) {
        f.pitchClasses[size_t(pitch % 12)] += n.beats;
        pitchSum += pitch * n.beats;
        pitchTime += n.beats;
      }
    }
  f.notesPerSecond = double(notes) / s.song.noteSeconds();
  f.meanPitch = pitchTime > 0 ? pitchSum / pitchTime : 0;
  f.centroid = centroidOf(s.pcm);
  return f;
}

// Compares the shape of two profiles regardless of song length: 1 means the same proportions, 0
// nothing in common. The tiny addend makes an all-zero profile give 0 instead of dividing by zero.
double cosine(const std::vector<double>& a, const std::vector<double>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return ab / std::sqrt(aa * bb + 1e-30);
}

// Symmetric, so the order of the songs does not matter: 100 and 110 give 1.1 either way. The floor
// keeps a zero from being a divisor.
double ratio(double a, double b) { return std::max(a, b) / std::max(1e-9, std::min(a, b)); }

TEST(SoundContent, TheSixteenSongsSoundDifferent) {
  std::map<int, Features> songs;
  // Keyed by the number after the five-character prefix, so two names with the same number would
  // share one entry and the count below would show it.
  for (auto& s : contentSongs())
    if (s.name.rfind("song-", 0) == 0) songs[std::atoi(s.name.c_str() + 5)] = featuresOf(s);
  ASSERT_EQ(songs.size(), 16u);
  if (std::getenv("SYNTH_TEST_VERBOSE"))  // the table, for whoever writes a new song
    for (auto& [i, f] : songs)
      std::printf("song-%-2d tempo %5.1f bar %.0f notes/s %5.2f centroid %6.0f pitch %5.1f waves %zu\n", i, f.tempo,
                  f.barBeats, f.notesPerSecond, f.centroid, f.meanPitch, f.waves.size());
  // Each pair must differ clearly in at least two ways of six: tempo, metre, key and mode (the time
  // spent on each pitch class), brightness (spectral centroid), busyness (notes a second), register, and
  // the oscillators of the pitched instruments.
  for (auto& [i, a] : songs)
    for (auto& [j, b] : songs) {
      // Takes each pair once and skips a song against itself: 120 comparisons for 16 songs.
      if (j <= i) continue;
      std::vector<std::string> ways;
      if (ratio(a.tempo, b.tempo) > 1.08) ways.push_back("tempo");
      if (a.barBeats != b.barBeats) ways.push_back("metre");
      if (cosine(a.pitchClasses, b.pitchClasses) < 0.85) ways.push_back("key");
      if (ratio(a.centroid, b.centroid) > 1.2) ways.push_back("brightness");
      if (ratio(a.notesPerSecond, b.notesPerSecond) > 1.3) ways.push_back("busyness");
      // Pitches are semitone numbers, so register is compared by difference, not by ratio: the
      // means must lie more than three semitones apart.
      if (std::abs(a.meanPitch - b.meanPitch) > 3) ways.push_back("register");
      if (a.waves != b.waves) ways.push_back("instruments");
      std::string said;
      for (auto& w : ways) said += " " + w;
      EXPECT_GE(ways.size(), 2u) << "song-" << i << " and song-" << j << " differ only in:" << said;
    }
}

}  // namespace
