// The .song parser. See README.md for the format.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/number.h"
#include "platform/synth/synth.h"

namespace synth {

namespace {

// Positions are sums of lengths such as a third of a beat, which a double can't hold exactly, so
// beats are compared with this much room.
constexpr double kEps = 1e-6;
// Counted for each track, with a chord as one note.
constexpr size_t kMaxNotes = 100000;
// The furthest beat a single track may reach, rests included.
constexpr double kMaxBeats = 4000;

// Thrown by fail() from any depth of the parser and turned into a ParseError by parseSong.
struct Fail {
  int line;
  std::string message;
};

// A word keeps its line because a pattern or track is expanded only after the whole text was read,
// and its errors still have to name the place in the text.
struct Tok {
  std::string text;
  int line;
};

// The block being read, of whichever kind. toks stays empty for an instrument, whose lines are
// applied as they are read.
struct Block {
  std::string name;
  std::string instrument;  // tracks only
  int line = 0;
  std::vector<Tok> toks;
};

[[noreturn]] void fail(int line, std::string message) { throw Fail{line, std::move(message)}; }

// A fraction is read as two numbers, so '3/4' gives 0.75. An unreadable side or a divisor of zero
// gives no value, and the caller words the error.
std::optional<double> number(std::string_view s) {
  if (auto slash = s.find('/'); slash != std::string_view::npos) {
    auto a = number(s.substr(0, slash)), b = number(s.substr(slash + 1));
    if (!a || !b || *b == 0) return std::nullopt;
    return *a / *b;
  }
  return plat::parseNumber<double>(s);
}

std::optional<int> integer(std::string_view s) { return plat::parseNumber<int>(s); }

// Splits a line into words; a word that starts with '#' starts a comment (C#4 is a note, not a comment).
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] == '#') break;
    size_t j = i;
    while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
    out.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// Semitones above the root, by chord name. A step may pass the octave, as the 14 of add9 does.
// std::less<> lets parsePitch look up a string_view without building a string.
const std::map<std::string, std::vector<int>, std::less<>>& chords() {
  static const std::map<std::string, std::vector<int>, std::less<>> table = {
      {"maj", {0, 4, 7}},
      {"min", {0, 3, 7}},
      {"dim", {0, 3, 6}},
      {"aug", {0, 4, 8}},
      {"sus2", {0, 2, 7}},
      {"sus4", {0, 5, 7}},
      {"maj7", {0, 4, 7, 11}},
      {"min7", {0, 3, 7, 10}},
      {"dom7", {0, 4, 7, 10}},
      {"dim7", {0, 3, 6, 9}},
      {"hdim", {0, 3, 6, 10}},
      {"six", {0, 4, 7, 9}},
      {"min6", {0, 3, 7, 9}},
      {"add9", {0, 4, 7, 14}},
      {"maj9", {0, 4, 7, 11, 14}},
      {"min9", {0, 3, 7, 10, 14}},
      {"dom9", {0, 4, 7, 10, 14}},
      {"pow", {0, 7, 12}},
      {"oct", {0, 12}},
  };
  return table;
}

// One pitch word: a letter A-G, accidentals # or b, an octave 0-9, then optionally a chord quality and
// inversion ticks (each ' lifts the lowest note an octave). Appends MIDI numbers.
void parsePitch(std::string_view s, int transpose, int line, std::vector<int>& out) {
  // Semitones above the C of the same octave. A and B have the highest values because the octave
  // number changes at C, not at A.
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.empty() || s[0] < 'A' || s[0] > 'G') fail(line, "'" + std::string(s) + "' is not a note (C4, D#5, Bb3, r)");
  int semis = kSemis[s[0] - 'A'];
  size_t i = 1;
  while (i < s.size() && (s[i] == '#' || s[i] == 'b')) semis += s[i++] == '#' ? 1 : -1;
  if (i >= s.size() || s[i] < '0' || s[i] > '9')
    fail(line, "the note '" + std::string(s) + "' has no octave (C4, not C)");
  int octave = s[i++] - '0';
  // The ticks are cut from the end first, so that what lies between the octave and them is the
  // chord name alone.
  size_t inv = s.size();
  while (inv > i && s[inv - 1] == '\'') --inv;
  std::string_view quality = s.substr(i, inv - i);
  int ticks = int(s.size() - inv);
  // This puts C4 at 60. 'Bb3' gives 12 * (3 + 1) + 10 = 58, where 10 is B's 11 less one for the
  // flat.
  int root = 12 * (octave + 1) + semis + transpose;
  std::vector<int> notes;
  if (quality.empty()) {
    notes.push_back(root);
  } else {
    auto it = chords().find(quality);
    if (it == chords().end()) fail(line, "unknown chord '" + std::string(quality) + "' in '" + std::string(s) + "'");
    for (int iv : it->second) notes.push_back(root + iv);
  }
  if (ticks > 0 && quality.empty()) fail(line, "an inversion tick needs a chord ('C4maj'')");
  // The lowest note is looked for again at each tick, so the ticks work their way up the chord.
  // C4maj with two ticks goes from 60 64 67 to 64 67 72 and then to 67 72 76.
  for (int t = 0; t < ticks; ++t) {
    auto low = std::min_element(notes.begin(), notes.end());
    *low += 12;
  }
  std::sort(notes.begin(), notes.end());
  for (int n : notes) {
    // Tested after transposing and inverting, so a word that is fine by itself can fail through a
    // transpose. The range runs from C0 (12) to C9 (120).
    if (n < 12 || n > 120) fail(line, "the note '" + std::string(s) + "' is out of range");
    out.push_back(n);
  }
}

// A length: w h q e s, optionally dotted '.' and/or triplet '3' (e3 = a third of a beat), or a number of
// beats (1.5, 3/4).
std::optional<double> length(std::string_view s) {
  if (s.empty()) return std::nullopt;
  static const std::string_view kLetters = "whqes";
  static const double kBeats[] = {4, 2, 1, 0.5, 0.25};
  if (auto k = kLetters.find(s[0]); k != std::string_view::npos) {
    double v = kBeats[k];
    // Every mark multiplies the length so far: 'h.' is 2 * 1.5 = 3 beats and 'q3' is two thirds of
    // a beat. Any other character makes the word no length at all.
    for (size_t i = 1; i < s.size(); ++i) {
      if (s[i] == '.')
        v *= 1.5;
      else if (s[i] == '3')
        v *= 2.0 / 3.0;
      else
        return std::nullopt;
    }
    return v;
  }
  auto v = number(s);
  // Lengths are above zero, so the position in a track never runs backwards.
  if (!v || *v <= 0) return std::nullopt;
  return v;
}

// Works in two phases. readBlocks goes through the text once, fills in the song's values and
// instruments, and stores patterns and tracks as plain words; only then does buildTrack turn each
// track into notes. A track may therefore use a pattern, an instrument or a bar length that stands
// further down. The words of a pattern get their meaning when a track plays it, so mistakes in
// them show up only then. One Parser serves one text, as its members are never reset.
class Parser {
 public:
  Song song;

  void run(std::string_view text) {
    readBlocks(text);
    for (auto& b : trackBlocks_) buildTrack(b);
    if (song.tracks.empty()) fail(lastLine_, "the song has no track");
    size_t notes = 0;
    for (auto& t : song.tracks) notes += t.notes.size();
    if (notes == 0) fail(lastLine_, "the song has no notes");
    if (song.seconds() > kMaxSongSeconds) {
      // The song's length follows from its longest track, so the error points to that track's
      // line.
      const Track& longest = *std::max_element(song.tracks.begin(), song.tracks.end(),
                                               [](const Track& a, const Track& b) { return a.beats < b.beats; });
      std::ostringstream m;
      m << "the song lasts " << std::lround(song.seconds()) << " s; a song lasts at most " << kMaxSongSeconds << " s";
      fail(longest.line, m.str());
    }
    if (song.loop) {
      // A loop is as long as its longest track, and the others must fill it. With tracks of 16 and
      // 15.5 beats, the second is reported.
      double total = song.beats();
      for (auto& t : song.tracks)
        if (std::abs(t.beats - total) > kEps) {
          std::ostringstream m;
          m << "track '" << t.name << "' lasts " << t.beats << " beats but the loop lasts " << total
            << "; pad it with rests";
          fail(t.line, m.str());
        }
    }
  }

 private:
  std::map<std::string, Block, std::less<>> patterns_;
  std::vector<Block> trackBlocks_;
  // Gives the position in song.instruments, which is what a note stores.
  std::map<std::string, int, std::less<>> instrumentIndex_;
  // Used for errors about the song as a whole, which belong to no single line.
  int lastLine_ = 1;

  // Word i as a number from lo to hi, both included; w[0] is the setting's name and goes into the
  // messages. Fractions work here too, so 'duty 1/4' is 0.25.
  double num(const std::vector<std::string>& w, size_t i, int line, double lo, double hi) {
    if (i >= w.size()) fail(line, "'" + w[0] + "' needs a value");
    auto v = number(w[i]);
    if (!v) fail(line, "'" + w[i] + "' is not a number");
    if (*v < lo || *v > hi) {
      std::ostringstream m;
      m << "'" << w[0] << "' must be between " << lo << " and " << hi << ", not " << w[i];
      fail(line, m.str());
    }
    return *v;
  }

  // Counts the words after the name. w must hold at least the name, or size() - 1 would wrap
  // around; readBlocks skips empty lines before it gets here.
  void arity(const std::vector<std::string>& w, size_t lo, size_t hi, int line) {
    if (w.size() - 1 < lo || w.size() - 1 > hi) {
      std::ostringstream m;
      m << "'" << w[0] << "' takes " << lo;
      if (hi != lo) m << " to " << hi;
      m << " value" << (hi == 1 ? "" : "s");
      fail(line, m.str());
    }
  }

  // A note word may carry the brackets of a repeat: "(C4" and "E4)x2" are "(", "C4" and "E4", ")x2".
  static void pushWord(std::vector<Tok>& toks, std::string_view s, int line) {
    // The size test keeps a lone '(' as a token: '((C4' becomes '(', '(' and 'C4'.
    while (s.size() > 1 && s[0] == '(') {
      toks.push_back({"(", line});
      s.remove_prefix(1);
    }
    // A word that starts with ')' is already a closing token and stays whole. No token comes out
    // empty, which is why closing and expand may read text[0] untested.
    if (auto close = s.find(')'); close != std::string_view::npos && close > 0) {
      toks.push_back({std::string(s.substr(0, close)), line});
      s.remove_prefix(close);
    }
    toks.push_back({std::string(s), line});
  }

  // `in` tells which block is open. Blocks don't nest, so a single `block` and a single `inst` are
  // enough to collect the current one.
  void readBlocks(std::string_view text) {
    enum class In { Top, Instrument, Pattern, Track } in = In::Top;
    Block block;
    Instrument inst;
    int lineNo = 0;
    size_t pos = 0;
    // A last line without a newline is read as well; after it pos is text.size() + 1, which ends
    // the loop.
    while (pos <= text.size()) {
      size_t nl = text.find('\n', pos);
      if (nl == std::string_view::npos) nl = text.size();
      std::string_view line = text.substr(pos, nl - pos);
      pos = nl + 1;
      ++lineNo;
      lastLine_ = lineNo;
      auto w = words(line);
      if (w.empty()) continue;
      if (in != In::Top) {
        if (w[0] == "end") {
          arity(w, 0, 0, lineNo);
          if (in == In::Instrument) {
            // Tested at 'end' because the 'wave' and 'fm' lines may come in either order.
            if (inst.fmRatio > 0 && inst.wave != Wave::Sine)
              fail(block.line, "instrument '" + inst.name + "': 'fm' works on a sine wave only");
            // The size before push_back is the index that the instrument is about to get.
            instrumentIndex_[inst.name] = int(song.instruments.size());
            song.instruments.push_back(inst);
          } else if (in == In::Pattern) {
            patterns_[block.name] = block;
          } else {
            trackBlocks_.push_back(block);
          }
          in = In::Top;
          continue;
        }
        if (w[0] == "instrument" || w[0] == "pattern" || w[0] == "track")
          fail(lineNo, "'" + w[0] + "' inside a block: the block of line " + std::to_string(block.line) +
                           " needs its 'end' first");
        if (in == In::Instrument) {
          instrumentLine(inst, w, lineNo);
        } else {
          // Words are only split and stored here; expand finds out later what they mean.
          for (auto& s : w) pushWord(block.toks, s, lineNo);
        }
        continue;
      }
      const std::string& key = w[0];
      if (key == "instrument" || key == "pattern" || key == "track") {
        if (key == "track")
          arity(w, 1, 2, lineNo);
        else
          arity(w, 1, 1, lineNo);
        // Replaces the whole block, so no words of the previous one remain. The arity check has
        // let a third word through for a track only.
        block = Block{w[1], w.size() > 2 ? w[2] : "", lineNo, {}};
        if (key == "instrument") {
          // Names are registered at 'end'. No other block can open before that, so this still
          // finds each repeated name.
          if (instrumentIndex_.count(w[1])) fail(lineNo, "instrument '" + w[1] + "' is defined twice");
          // Starts from the defaults again, so that nothing carries over from the instrument
          // before.
          inst = Instrument{};
          inst.name = w[1];
          in = In::Instrument;
        } else if (key == "pattern") {
          if (patterns_.count(w[1])) fail(lineNo, "pattern '" + w[1] + "' is defined twice");
          in = In::Pattern;
        } else {
          for (auto& t : trackBlocks_)
            if (t.name == w[1]) fail(lineNo, "track '" + w[1] + "' is defined twice");
          in = In::Track;
        }
      } else if (key == "tempo") {
        arity(w, 1, 1, lineNo);
        // A value given twice is overwritten. The last one holds for the whole song, wherever it
        // stands, as no time is worked out before the text has been read.
        song.tempo = num(w, 1, lineNo, 20, 400);
      } else if (key == "bar") {
        arity(w, 1, 1, lineNo);
        song.barBeats = num(w, 1, lineNo, 0.25, 64);
      } else if (key == "loop") {
        arity(w, 1, 1, lineNo);
        if (w[1] == "yes" || w[1] == "on")
          song.loop = true;
        else if (w[1] == "no" || w[1] == "off")
          song.loop = false;
        else
          fail(lineNo, "'loop' is yes or no");
      } else if (key == "swing") {
        arity(w, 1, 1, lineNo);
        song.swing = num(w, 1, lineNo, 0.5, 0.75);
      } else if (key == "echo") {
        arity(w, 2, 2, lineNo);
        song.echoBeats = num(w, 1, lineNo, 0.0625, 4);
        song.echoFeedback = num(w, 2, lineNo, 0, 0.9);
      } else if (key == "reverb") {
        arity(w, 1, 1, lineNo);
        song.reverbSize = num(w, 1, lineNo, 0, 1);
      } else if (key == "master") {
        arity(w, 1, 1, lineNo);
        song.master = num(w, 1, lineNo, 0.05, 2);
      } else if (key == "tail") {
        arity(w, 1, 1, lineNo);
        song.tail = num(w, 1, lineNo, 0, 10);
      } else if (key == "transpose") {
        arity(w, 1, 1, lineNo);
        auto v = integer(w[1]);
        if (!v || *v < -24 || *v > 24) fail(lineNo, "'transpose' takes whole semitones from -24 to 24");
        // Kept in the parser rather than in the song, since note() works it into the pitches.
        transpose_ = *v;
      } else if (key == "end") {
        fail(lineNo, "'end' without a block");
      } else {
        fail(lineNo, "unknown directive '" + key + "'");
      }
    }
    // The text ran out inside a block; the error names the line that opened it, not the last line.
    if (in != In::Top) fail(block.line, "the block '" + block.name + "' has no 'end'");
  }

  // Applies one line to the instrument. An optional value that is left out keeps what the
  // instrument has so far, and a repeated setting overwrites the earlier one.
  void instrumentLine(Instrument& in, const std::vector<std::string>& w, int line) {
    const std::string& k = w[0];
    if (k == "wave") {
      arity(w, 1, 2, line);
      static const std::map<std::string, Wave, std::less<>> waves = {{"sine", Wave::Sine},
                                                                     {"square", Wave::Square},
                                                                     {"saw", Wave::Saw},
                                                                     {"triangle", Wave::Triangle},
                                                                     {"noise", Wave::Noise}};
      auto it = waves.find(w[1]);
      if (it == waves.end()) fail(line, "unknown wave '" + w[1] + "' (sine, square, saw, triangle, noise)");
      in.wave = it->second;
      // 'wave square 0.25' does the same as 'wave square' followed by 'duty 0.25'.
      if (w.size() > 2) in.duty = num(w, 2, line, 0.05, 0.95);
    } else if (k == "duty") {
      arity(w, 1, 1, line);
      in.duty = num(w, 1, line, 0.05, 0.95);
    } else if (k == "adsr") {
      arity(w, 4, 4, line);
      in.attack = num(w, 1, line, 0, 10);
      in.decay = num(w, 2, line, 0, 10);
      in.sustain = num(w, 3, line, 0, 1);
      in.release = num(w, 4, line, 0, 10);
    } else if (k == "attack") {
      arity(w, 1, 1, line);
      in.attack = num(w, 1, line, 0, 10);
    } else if (k == "decay") {
      arity(w, 1, 1, line);
      in.decay = num(w, 1, line, 0, 10);
    } else if (k == "sustain") {
      arity(w, 1, 1, line);
      in.sustain = num(w, 1, line, 0, 1);
    } else if (k == "release") {
      arity(w, 1, 1, line);
      in.release = num(w, 1, line, 0, 10);
    } else if (k == "volume") {
      arity(w, 1, 1, line);
      in.volume = num(w, 1, line, 0, 1);
    } else if (k == "pan") {
      arity(w, 1, 1, line);
      in.pan = num(w, 1, line, -1, 1);
    } else if (k == "vibrato") {
      arity(w, 2, 3, line);
      in.vibratoRate = num(w, 1, line, 0, 20);
      in.vibratoDepth = num(w, 2, line, 0, 2);
      if (w.size() > 3) in.vibratoDelay = num(w, 3, line, 0, 10);
    } else if (k == "cutoff") {
      arity(w, 1, 2, line);
      in.cutoff = num(w, 1, line, 20, 20000);
      if (w.size() > 2) in.resonance = num(w, 2, line, 0.5, 8);
    } else if (k == "resonance") {
      arity(w, 1, 1, line);
      in.resonance = num(w, 1, line, 0.5, 8);
    } else if (k == "fenv") {
      arity(w, 2, 2, line);
      in.filterEnv = num(w, 1, line, 0, 20000);
      in.filterDecay = num(w, 2, line, 0.001, 10);
    } else if (k == "highpass") {
      arity(w, 1, 1, line);
      in.highpass = num(w, 1, line, 10, 15000);
    } else if (k == "slide") {
      arity(w, 2, 2, line);
      in.slide = num(w, 1, line, -48, 48);
      in.slideTime = num(w, 2, line, 0.001, 10);
    } else if (k == "detune") {
      arity(w, 1, 1, line);
      in.detune = num(w, 1, line, 0, 100);
    } else if (k == "fm") {
      arity(w, 2, 3, line);
      in.fmRatio = num(w, 1, line, 0.125, 16);
      in.fmIndex = num(w, 2, line, 0, 10);
      if (w.size() > 3) in.fmDecay = num(w, 3, line, 0, 10);
    } else if (k == "arp") {
      arity(w, 1, 2, line);
      in.arp = num(w, 1, line, 0.25, 60);
      // Cleared first, so that 'arp 8' after 'arp 4 beat' counts in Hz again.
      in.arpPerBeat = false;
      if (w.size() > 2) {
        if (w[2] != "beat") fail(line, "'arp' takes a rate in Hz, or steps per beat: 'arp 4 beat'");
        in.arpPerBeat = true;
      }
    } else if (k == "noise") {
      arity(w, 1, 1, line);
      in.noise = num(w, 1, line, 0, 1);
    } else if (k == "echo") {
      arity(w, 1, 1, line);
      in.echo = num(w, 1, line, 0, 1);
    } else if (k == "reverb") {
      arity(w, 1, 1, line);
      in.reverb = num(w, 1, line, 0, 1);
    } else {
      fail(line, "unknown instrument setting '" + k + "'");
    }
  }

  // Where a track stands while its words are expanded. Repeats and patterns share one Ctx by
  // reference, so what they change stays changed: after a pattern that ends on '/s', the track's
  // next notes last 0.25 beats too. An instrument of -1 means that none has been chosen yet, which
  // rests allow and notes don't.
  struct Ctx {
    Track* track;
    double pos = 0;
    double len = 1;
    double vel = 1;
    int instrument = -1;
    int transpose = 0;
    int depth = 0;
  };

  // Added to the track's own transpose: 'transpose 2' together with 't-5' shifts a note by -3
  // semitones.
  int transpose_ = 0;

  int instrumentOf(const std::string& name, int line) {
    auto it = instrumentIndex_.find(name);
    if (it == instrumentIndex_.end()) fail(line, "unknown instrument '" + name + "'");
    return it->second;
  }

  void buildTrack(const Block& b) {
    Track t;
    t.name = b.name;
    t.line = b.line;
    // c points to the local t, which is moved into the song only once expand is done with it.
    Ctx c{&t};
    if (!b.instrument.empty()) c.instrument = instrumentOf(b.instrument, b.line);
    expand(b.toks, 0, b.toks.size(), c);
    // The position and not the end of the last note, so closing rests count. That is how a track
    // is padded to the length of a loop.
    t.beats = c.pos;
    song.tracks.push_back(std::move(t));
  }

  // Index of the ')xN' that closes the '(' at i.
  size_t closing(const std::vector<Tok>& toks, size_t i, size_t e) {
    // Counts the open brackets: '( C4 ( E4 )x2 )x3' goes 1, 2, 1, 0 and gives the ')x3'. The
    // search stops at e, so a bracket opened in a pattern or an inner group has to close there
    // too.
    int depth = 0;
    for (size_t j = i; j < e; ++j) {
      if (toks[j].text == "(")
        ++depth;
      else if (toks[j].text[0] == ')' && --depth == 0)
        return j;
    }
    fail(toks[i].line, "'(' without its ')'");
  }

  // Goes through the tokens from b up to but not including e and moves c along. The first
  // character picks the kind of word; whatever fits none of them goes to note(), which knows
  // rests, ties and pitches.
  void expand(const std::vector<Tok>& toks, size_t b, size_t e, Ctx& c) {
    for (size_t i = b; i < e; ++i) {
      const Tok& tk = toks[i];
      const std::string& s = tk.text;
      const int line = tk.line;
      if (s == "(") {
        size_t j = closing(toks, i, e);
        // A bare ')' plays the group once; ')x3' and ')*3' both play it three times.
        std::string_view count = std::string_view(toks[j].text).substr(1);
        int n = 1;
        if (!count.empty()) {
          if (count[0] != 'x' && count[0] != '*')
            fail(toks[j].line, "a repeat ends with ')xN', not '" + toks[j].text + "'");
          auto v = integer(count.substr(1));
          if (!v || *v < 1 || *v > 256) fail(toks[j].line, "'" + toks[j].text + "': repeat 1 to 256 times");
          n = *v;
        }
        // Each pass goes on with what the last one left in c. In '( C4 /e D4 )x2', starting from a
        // length of 1, the first C4 lasts one beat and the second half a beat.
        for (int k = 0; k < n; ++k) expand(toks, i + 1, j, c);
        i = j;
        continue;
      }
      if (s[0] == ')') fail(line, "'" + s + "' without its '('");
      if (s == "|") {
        // Bars count from the start of the track. With 4 beats a bar, beat 8 is bar 2 and passes,
        // while beat 7.5 gives 1.875 and fails. In a pattern, the result depends on where the
        // track plays it.
        double bars = c.pos / song.barBeats;
        if (std::abs(bars - std::round(bars)) > kEps) {
          std::ostringstream m;
          m << "bar check: the track is at beat " << c.pos << ", not on a bar line (" << song.barBeats
            << " beats a bar)";
          fail(line, m.str());
        }
        continue;
      }
      if (s[0] == '$') {
        auto it = patterns_.find(std::string_view(s).substr(1));
        if (it == patterns_.end()) fail(line, "unknown pattern '" + s.substr(1) + "'");
        // depth goes down again after each pattern, so it counts those open at the moment and not
        // those played so far. Sixteen may be open at once; a pattern that uses itself fails at
        // the seventeenth.
        if (c.depth >= 16) fail(line, "patterns nest too deep (a pattern that uses itself?)");
        ++c.depth;
        expand(it->second.toks, 0, it->second.toks.size(), c);
        --c.depth;
        continue;
      }
      if (s[0] == '@') {
        c.instrument = instrumentOf(s.substr(1), line);
        continue;
      }
      if (s[0] == '/') {
        auto v = length(std::string_view(s).substr(1));
        if (!v) fail(line, "'" + s + "' is not a length (/q, /e., /e3, /1.5)");
        // Holds for the following words that bring no ':' length of their own.
        c.len = *v;
        continue;
      }
      // 'v80' sets 0.8. A lone 'v' falls through to note(), which refuses it.
      if (s[0] == 'v' && s.size() > 1) {
        auto v = integer(std::string_view(s).substr(1));
        if (!v || *v < 0 || *v > 200) fail(line, "'" + s + "': velocity is v0 to v200 (percent)");
        c.vel = *v / 100.0;
        continue;
      }
      if (s[0] == 't' && s.size() > 1) {
        auto v = integer(std::string_view(s).substr(1));
        if (!v || *v < -36 || *v > 36) fail(line, "'" + s + "': transpose is t-36 to t+36 (semitones)");
        // Replaces the earlier value instead of adding to it: 't5' and then 't2' leaves 2.
        c.transpose = *v;
        continue;
      }
      note(s, line, c);
    }
  }

  void note(std::string_view s, int line, Ctx& c) {
    double vel = c.vel;
    std::string_view word = s;
    // The word is taken apart from its end, first '!', then the length after ':', then the
    // pitches, as in 'C4+E4:e!'. The accent changes the local vel alone, so the next word is back
    // at c.vel.
    if (!s.empty() && s.back() == '!') {
      vel *= 1.3;
      s.remove_suffix(1);
    }
    double len = c.len;
    if (auto colon = s.find(':'); colon != std::string_view::npos) {
      auto v = length(s.substr(colon + 1));
      if (!v) fail(line, "'" + std::string(s.substr(colon + 1)) + "' is not a length (w h q e s, e. e3, 1.5, 3/4)");
      len = *v;
      s = s.substr(0, colon);
    }
    if (s == "r") {
      c.pos += len;
    } else if (s == "~") {
      auto& notes = c.track->notes;
      // Lengthens the last note in place, so that note has to end right at the current position:
      // 'C4:q ~:h' is one note of 3 beats. After a rest it ends earlier, and the tie fails.
      if (notes.empty() || std::abs(notes.back().beat + notes.back().beats - c.pos) > kEps)
        fail(line, "'~' ties nothing: no note ends here");
      notes.back().beats += len;
      c.pos += len;
    } else {
      if (c.instrument < 0) fail(line, "no instrument: name one after 'track NAME' or with @name");
      Note n;
      n.beat = c.pos;
      n.beats = len;
      n.velocity = vel;
      n.instrument = c.instrument;
      n.line = line;
      size_t start = 0;
      // With <=, a '+' at the end leaves one more, empty part, which parsePitch refuses. Each part
      // may be a chord of its own, and their notes add up in n.pitches.
      while (start <= s.size()) {
        size_t plus = s.find('+', start);
        if (plus == std::string_view::npos) plus = s.size();
        parsePitch(s.substr(start, plus - start), transpose_ + c.transpose, line, n.pitches);
        start = plus + 1;
      }
      if (n.pitches.empty()) fail(line, "'" + std::string(word) + "' is not a note");
      c.track->notes.push_back(std::move(n));
      c.pos += len;
      if (c.track->notes.size() > kMaxNotes) fail(line, "too many notes");
    }
    // Reached by rests and ties as well, so a track can't grow past the limit without notes
    // either.
    if (c.pos > kMaxBeats) fail(line, "the track is far too long");
  }
};

}  // namespace

double Song::beats() const {
  double b = 0;
  for (auto& t : tracks) b = std::max(b, t.beats);
  return b;
}

// Swing moves the middle of each beat and leaves whole beats in place, stretching the first half
// and squeezing the second. With swing 0.6 and tempo 120, beat 1.5 falls at (1 + 0.6) * 60 / 120 =
// 0.8 s instead of 0.75 s.
double Song::secondsAt(double beat) const {
  double whole = std::floor(beat), f = beat - whole;
  f = f < 0.5 ? f * (swing / 0.5) : swing + (f - 0.5) * ((1 - swing) / 0.5);
  return (whole + f) * 60.0 / tempo;
}

double Song::noteSeconds() const { return secondsAt(beats()); }

// A loop has no tail: its length is that of its beats alone.
double Song::seconds() const {
  if (loop) return noteSeconds();
  double t = tail;
  // The 'tail' directive takes nothing below 0, so a negative value here was not set by it. The
  // longest release among the instruments that are played then stands in.
  if (t < 0) {
    t = 0;
    for (auto& tr : tracks)
      for (auto& n : tr.notes) t = std::max(t, instruments[n.instrument].release);
  }
  return noteSeconds() + t;
}

// No Fail leaves this function. The error's file name stays empty, and loadSong fills it in.
plat::Result<Song> parseSong(std::string_view text) {
  Parser p;
  try {
    p.run(text);
  } catch (const Fail& f) {
    return ParseError{"", f.line, f.message};
  }
  return std::move(p.song);
}

plat::Result<Song> loadSong(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ParseError{path.string(), 0, "cannot be read"};
  // One byte more than allowed, so that a file that is too big shows itself without being read to
  // its end.
  std::string text(kMaxSongBytes + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  // A shorter file ends the read early and sets the stream's fail state, so gcount() and not that
  // state tells how much came in.
  text.resize(std::size_t(in.gcount()));
  if (text.size() > kMaxSongBytes)
    return ParseError{path.string(), 0, "a song file holds at most " + std::to_string(kMaxSongBytes) + " bytes"};
  auto song = parseSong(text);
  if (auto* e = std::get_if<ParseError>(&song)) e->file = path.string();
  return song;
}

}  // namespace synth
