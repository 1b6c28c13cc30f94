// The marisot synthesizer: parses a .song note pattern (see README.md beside this file) and renders it
// to 16-bit stereo PCM. Plain data in, plain data out; no global state except a constant sine table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/result.h"

namespace synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One instrument of a song: an oscillator through an envelope, an optional filter and pitch modulation.
struct Instrument {
  std::string name;
  Wave wave = Wave::Sine;
  double duty = 0.5;                                                 // square: part of the period that is high
  double attack = 0.005, decay = 0.1, sustain = 0.8, release = 0.1;  // seconds, level 0..1, seconds
  double volume = 0.5;                                               // 0..1
  double pan = 0;                                                    // -1 left .. 1 right
  double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;        // Hz, semitones, seconds
  double cutoff = 0, resonance = 0.707;                              // low-pass in Hz (0: none), its Q
  double filterEnv = 0, filterDecay = 0.1;                           // Hz added to the cutoff at note start, decay s
  double highpass = 0;                                               // Hz (0: none)
  double slide = 0, slideTime = 0.05;                                // semitones off at note start, glide time s
  double detune = 0;                                                 // cents between two oscillators (0: one)
  double fmRatio = 0, fmIndex = 0, fmDecay = 0;                      // sine only: phase modulation
  double arp = 0;                                                    // Hz: a chord steps through its notes
  bool arpPerBeat = false;                                           // arp counts steps per beat, not per second
  double noise = 0;                                                  // 0..1 of white noise mixed into the wave
  double echo = 0, reverb = 0;                                       // effect sends 0..1
};

// One note (or chord) of a track, in beats from the song's start.
struct Note {
  double beat = 0, beats = 0;
  std::vector<int> pitches;  // MIDI note numbers, 60 = C4
  double velocity = 1;
  int instrument = 0;  // index into Song::instruments
  int line = 0;        // source line, for messages
};

struct Track {
  std::string name;
  int line = 0;
  double beats = 0;  // where the track ends (rests included)
  std::vector<Note> notes;
};

struct Song {
  double tempo = 120;   // quarter-note beats per minute
  double barBeats = 4;  // beats per bar, for the '|' checks
  bool loop = false;
  double swing = 0.5;  // where the off-beat eighth falls, 0.5 = straight
  double echoBeats = 0.75, echoFeedback = 0.35;
  double reverbSize = 0.5;  // 0..1
  double master = 1;        // loudness, 1 = the studio's standard
  double tail = -1;         // one-shots: seconds after the last beat; < 0: the longest release used
  std::vector<Instrument> instruments;
  std::vector<Track> tracks;

  double beats() const;                 // the length of the longest track
  double secondsAt(double beat) const;  // when a beat falls, swing included
  double noteSeconds() const;           // beats() at the tempo (swing included)
  double seconds() const;  // the length render() produces: noteSeconds() for a loop, plus the tail otherwise
};

// The file (empty for parseSong), the 1-based line (0 when the file could not be read) and the message.
using ParseError = plat::Error;

// Far beyond any song of the game, so that a mistyped tempo or length cannot fill the memory.
inline constexpr double kMaxSongSeconds = 300;
inline constexpr std::size_t kMaxSongBytes = 1 << 20;

struct Pcm {
  int sampleRate = 44100;
  int channels = 2;
  std::vector<int16_t> samples;  // interleaved
  double seconds() const { return samples.empty() ? 0.0 : double(samples.size()) / channels / sampleRate; }
};

plat::Result<Song> parseSong(std::string_view text);

// Renders the whole song. A loop wraps its release and effect tails round to its start, so that it repeats
// without a seam; a one-shot fades out its last milliseconds. The result is normalised to a standard
// loudness and its peaks stay below -1 dBFS. `threads` 0 chooses by itself (up to eight for a long song);
// the result is the same, within a sample step or two, on any number.
Pcm render(const Song& song, int sampleRate = 44100, int threads = 0);

std::vector<uint8_t> encodeWav(const Pcm& pcm);  // a complete RIFF/WAVE file in memory
bool writeWav(const std::filesystem::path& path, const Pcm& pcm);

// Reads, parses and renders a file. On failure: the error (line 0 when the file cannot be read).
plat::Result<Song> loadSong(const std::filesystem::path& path);
plat::Result<Pcm> renderFile(const std::filesystem::path& path, int sampleRate = 44100);

}  // namespace synth
