// The renderer: every note becomes a voice (oscillator, envelope, filter) mixed into a stereo bus and
// two effect sends (a ping-pong echo and a small reverb); then loop folding, loudness and 16-bit output.
#include "tools/synth/synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBlock = 16;              // samples between updates of pitch, filter and envelope slope
constexpr double kMinAttack = 0.002;    // seconds: no note starts or stops with a click
constexpr double kMinRelease = 0.005;
constexpr double kTargetRms = 0.13;     // the studio's loudness (about -18 dBFS)
constexpr double kPeak = 0.89;          // -1 dBFS
constexpr double kFadeOut = 0.01;       // seconds at the end of a one-shot

// One sine cycle in 4096 steps. The extra entry at the end repeats the start of the cycle, so that
// interpolating in slot 4095 has a right-hand neighbour to read.
struct SineTable {
  static constexpr int N = 4096;
  float v[N + 1];
  SineTable() {
    for (int i = 0; i <= N; ++i) v[i] = float(std::sin(2 * kPi * i / N));
  }
};

// The table is built on the first call. C++ guards the set-up of a local static, which matters
// here because several voice threads may ask for it at once.
const float* sineTable() {
  static const SineTable t;
  return t.v;
}

inline float sine(const float* tab, double phase) {  // phase in [0, 1)
  float x = float(phase) * float(SineTable::N);
  int i = int(x);
  float f = x - float(i);
  return tab[i] + f * (tab[i + 1] - tab[i]);
}

// The cast truncates towards zero, so a negative phase leaves a negative fraction that needs 1
// added: 2.25 gives 0.25, and -0.25 gives 0.75.
inline double wrap(double p) {
  p -= double(int64_t(p));
  return p < 0 ? p + 1 : p;
}

// A polynomial correction that rounds off a waveform's jump over one sample on either side, which
// reduces aliasing. t is the phase since the jump and dt the phase step per sample. It rises from
// 0 to 1 just before the jump and from -1 to 0 just after it; with dt 0.01, t 0.005 gives 0.5 +
// 0.5 - 0.25 - 1 = -0.25.
inline double blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// One oscillator's worth of a note. The instrument pointer leads into the Song being rendered, so
// the song must outlive its voices. Only an arpeggio uses more than the first pitch.
struct Voice {
  int64_t start = 0, gate = 0, release = 0;  // samples
  const Instrument* in = nullptr;
  int pitches[8] = {};
  int count = 1;
  float amp = 0, gainL = 0, gainR = 0;
  uint32_t seed = 1;
};

// The envelope, in samples from the note's start: linear attack, exponential decay to the sustain level,
// and a release that falls from wherever the note was to exactly zero.
struct Envelope {
  // Members are initialised in this order, and gateLevel must stay last: its initialiser calls
  // held, which reads attack, tau and sustain.
  double attack, tau, sustain, gate, release, gateLevel;
  Envelope(const Instrument& in, double gateSamples, double releaseSamples, int sr)
      : attack(std::max(kMinAttack, in.attack) * sr),
        tau(in.decay / 4 * sr),
        sustain(in.sustain),
        gate(gateSamples),
        release(releaseSamples),
        gateLevel(held(gateSamples)) {}
  // The level while the note is held. tau is a quarter of the decay time, so after the full decay
  // time e^-4, about 2%, of the fall to the sustain level is left.
  double held(double i) const {
    if (i < attack) return i / attack;
    if (tau <= 0) return sustain;
    return sustain + (1 - sustain) * std::exp(-(i - attack) / tau);
  }
  // A gate shorter than the attack releases from the partial level stored in gateLevel, so there
  // is no jump. The fall is squared: halfway through the release a quarter of that level remains.
  double at(double i) const {
    if (i < gate) return held(i);
    double k = (i - gate) / release;
    if (k >= 1) return 0;
    return gateLevel * (1 - k) * (1 - k);
  }
};

// MIDI note 69 gives 440 Hz, and 81, twelve semitones up, gives 880 Hz.
double midiHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

template <Wave W>
inline float osc(double& ph, double dt, double duty, const float* tab) {
  float x;
  if constexpr (W == Wave::Sine) {
    x = sine(tab, ph);
  } else if constexpr (W == Wave::Saw) {
    x = float(2.0 * ph - 1.0 - blep(ph, dt));
  } else if constexpr (W == Wave::Square) {
    // The upward edge is at phase 0 and the downward one at duty, so t2 is the phase since the
    // downward edge, wrapped into one cycle.
    double v = ph < duty ? 1.0 : -1.0;
    v += blep(ph, dt);
    double t2 = ph + 1.0 - duty;
    if (t2 >= 1.0) t2 -= 1.0;
    v -= blep(t2, dt);
    // Subtracting the mean removes the DC offset of an uneven duty: at 0.25 the mean is -0.5, and
    // the levels become 1.5 and -0.5.
    x = float(v - (2.0 * duty - 1.0));
  } else {  // Triangle
    // The triangle has corners but no jumps, so it goes without blep. It runs from -1 at phase 0
    // to 1 at phase 0.5.
    x = float(1.0 - 4.0 * std::abs(ph - 0.5));
  }
  ph += dt;
  if (ph >= 1.0) ph -= 1.0;
  return x;
}

template <Wave W>
void renderVoice(const Voice& v, int sr, float* out) {
  const Instrument& in = *v.in;
  const float* tab = sineTable();
  // The caller's buffer must hold this many samples. Each one is overwritten, not added to.
  const int64_t n = v.gate + v.release;
  const Envelope env(in, double(v.gate), double(v.release), sr);
  const bool arp = in.arp > 0 && v.count > 1;
  const bool modPitch = in.vibratoDepth > 0 || in.slide != 0 || arp;
  const bool detune = in.detune > 0 && W != Wave::Noise;
  // The detune is in cents and is split between two oscillators: 10 cents puts one 5 below the
  // pitch and the other 5 above.
  const double ratio = detune ? std::exp2(in.detune / 2400.0) : 1.0;
  const bool fm = W == Wave::Sine && in.fmRatio > 0 && in.fmIndex > 0;
  const bool lp = in.cutoff > 0;
  const bool fenv = lp && in.filterEnv > 0;
  const bool hp = in.highpass > 0;
  // The ceiling for pitch and filter frequencies. Staying under half the sample rate keeps the
  // tangent in setLowpass away from its pole.
  const double nyq = 0.45 * sr;

  // The second detuned oscillator starts a quarter cycle ahead, so the pair doesn't begin in
  // phase.
  double ph1 = 0, ph2 = 0.25, mph = 0;
  uint32_t rng = v.seed * 747796405u + 2891336453u;
  float noise = 0;
  // Starting at a full cycle makes the first sample draw a random value instead of playing the
  // initial 0.
  double nph = 1.0;
  float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0;
  // Recomputes only the coefficients; the filter state ic1 and ic2 is kept, so the cutoff can move
  // in mid-note. A higher resonance means a smaller damping k.
  auto setLowpass = [&](double fc) {
    fc = std::clamp(fc, 20.0, nyq);
    double g = std::tan(kPi * fc / sr), k = 1.0 / in.resonance;
    double d = 1.0 / (1.0 + g * (g + k));
    a1 = float(d);
    a2 = float(g * d);
    a3 = float(g * g * d);
  };
  if (lp) setLowpass(in.cutoff + in.filterEnv);
  const float hpA = hp ? float(1.0 - std::exp(-2 * kPi * std::min(in.highpass, nyq) / sr)) : 0.f;
  float hpLow = 0;

  // Pitch in Hz at t seconds, worked out in semitones first. An arp of 12 steps a second over
  // three pitches is at step 3 at 0.25 s, which is pitch 0 again. The slide starts in.slide
  // semitones away and has under 1% of that left after slideTime. Vibrato fades in over a quarter
  // second after its delay, from a sine at zero, so the pitch doesn't jump.
  auto pitchAt = [&](double t) {
    double m = arp ? v.pitches[int64_t(t * in.arp) % v.count] : v.pitches[0];
    if (in.slide != 0) m += in.slide * std::exp(-5.0 * t / in.slideTime);
    if (in.vibratoDepth > 0 && t > in.vibratoDelay) {
      double ramp = std::min(1.0, (t - in.vibratoDelay) / 0.25);
      m += ramp * in.vibratoDepth * std::sin(2 * kPi * in.vibratoRate * (t - in.vibratoDelay));
    }
    return std::min(midiHz(m), nyq);
  };

  double hz = pitchAt(0);
  double e0 = env.at(0);
  for (int64_t b = 0; b < n; b += kBlock) {
    // The last block may be short: 40 samples are rendered as 16, 16 and 8.
    const int cnt = int(std::min<int64_t>(kBlock, n - b));
    const double t = double(b) / sr;
    if (modPitch && b > 0) hz = pitchAt(t);
    const double dt = hz / sr;
    if (fenv && b > 0) setLowpass(in.cutoff + in.filterEnv * std::exp(-3.0 * t / in.filterDecay));
    // The envelope is evaluated at block ends only and ramped linearly between them. The last
    // block ends at gate + release, where the envelope is exactly 0.
    const double e1 = env.at(double(b + cnt));
    float e = float(e0);
    const float de = float((e1 - e0) / cnt);
    e0 = e1;
    double index = 0;
    if (fm) index = in.fmIndex * (in.fmDecay > 0 ? std::exp(-t / in.fmDecay) : 1.0);
    const double mdt = dt * in.fmRatio;
    const double dt1 = dt / ratio, dt2 = dt * ratio;
    // Noise draws about eight new values per cycle of the note's pitch and holds each in between,
    // so pitch sets its brightness: 440 Hz gives 3520 values a second.
    const double nrate = hz * 8.0 / sr;
    float* o = out + b;
    for (int i = 0; i < cnt; ++i) {
      float x;
      if constexpr (W == Wave::Noise) {
        nph += nrate;
        if (nph >= 1.0) {
          nph -= std::floor(nph);
          rng = rng * 1664525u + 1013904223u;
          noise = float(int32_t(rng)) * (1.0f / 2147483648.0f);
        }
        x = noise;
      } else if (fm) {
        // The modulator shifts the carrier's phase, not its frequency, so index is in cycles. The
        // sum can leave the table's range in both directions, hence wrap.
        double p = wrap(ph1 + index * sine(tab, mph));
        x = sine(tab, p);
        ph1 += dt;
        if (ph1 >= 1.0) ph1 -= 1.0;
        mph += mdt;
        // A large fmRatio can step the modulator by more than a whole cycle, so one subtraction of
        // 1 might not be enough.
        if (mph >= 1.0) mph -= std::floor(mph);
      } else if (detune) {
        x = 0.5f * (osc<W>(ph1, dt1, in.duty, tab) + osc<W>(ph2, dt2, in.duty, tab));
      } else {
        x = osc<W>(ph1, dt, in.duty, tab);
      }
      if (lp) {  // a state-variable low-pass (topology-preserving transform)
        float v3 = x - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        x = v2;
      }
      // The high-pass is the input minus a one-pole low-pass of itself.
      if (hp) {
        hpLow += hpA * (x - hpLow);
        x -= hpLow;
      }
      o[i] = x * e;
      e += de;
    }
  }
}

// Chooses the waveform once per voice, so that the sample loop is compiled separately for each one
// and needn't test it.
void renderVoiceAny(const Voice& v, int sr, float* out) {
  switch (v.in->wave) {
    case Wave::Sine: renderVoice<Wave::Sine>(v, sr, out); break;
    case Wave::Square: renderVoice<Wave::Square>(v, sr, out); break;
    case Wave::Saw: renderVoice<Wave::Saw>(v, sr, out); break;
    case Wave::Triangle: renderVoice<Wave::Triangle>(v, sr, out); break;
    case Wave::Noise: renderVoice<Wave::Noise>(v, sr, out); break;
  }
}

// An unwanted effect send stays empty, and code that mixes into the sends or sums them relies on
// that size.
struct Bus {
  std::vector<float> l, r, echo, reverb;
  explicit Bus(size_t n, bool wantEcho, bool wantReverb)
      : l(n), r(n), echo(wantEcho ? n : 0), reverb(wantReverb ? n : 0) {}
};

// Renders voices [begin, end) into the bus.
void renderVoices(const std::vector<Voice>& voices, size_t begin, size_t end, int sr, Bus& bus) {
  std::vector<float> tmp;
  for (size_t k = begin; k < end; ++k) {
    const Voice& v = voices[k];
    const size_t n = size_t(v.gate + v.release);
    // The scratch buffer only grows. Leftovers from a longer voice do no harm, since renderVoice
    // overwrites the first n samples and no others are read.
    if (tmp.size() < n) tmp.resize(n);
    renderVoiceAny(v, sr, tmp.data());
    const float gl = v.gainL * v.amp, gr = v.gainR * v.amp;
    float* l = bus.l.data() + v.start;
    float* r = bus.r.data() + v.start;
    for (size_t i = 0; i < n; ++i) {
      l[i] += tmp[i] * gl;
      r[i] += tmp[i] * gr;
    }
    // The sends are mono: they carry the voice's amplitude and send level, but not its pan.
    if (v.in->echo > 0 && !bus.echo.empty()) {
      const float g = float(v.in->echo) * v.amp;
      float* s = bus.echo.data() + v.start;
      for (size_t i = 0; i < n; ++i) s[i] += tmp[i] * g;
    }
    if (v.in->reverb > 0 && !bus.reverb.empty()) {
      const float g = float(v.in->reverb) * v.amp;
      float* s = bus.reverb.data() + v.start;
      for (size_t i = 0; i < n; ++i) s[i] += tmp[i] * g;
    }
  }
}

// A ping-pong echo: the first repeat on the left, the next on the right, each a little darker.
void applyEcho(const std::vector<float>& send, std::vector<float>& l, std::vector<float>& r, size_t delay,
               float feedback) {
  // Two ring buffers, read before they are written at the same index, so each delays by exactly
  // delay samples. The delay must be at least 1.
  std::vector<float> dl(delay), dr(delay);
  float lpL = 0, lpR = 0;
  size_t idx = 0;
  for (size_t i = 0; i < send.size(); ++i) {
    float yl = dl[idx], yr = dr[idx];
    lpL += 0.55f * (yl - lpL);
    lpR += 0.55f * (yr - lpR);
    // The send enters on the left only, and each side feeds the other. With a delay of 100, a
    // click at sample 0 sounds on the left at 100, on the right at 200 and on the left again at
    // 300.
    dl[idx] = send[i] + feedback * lpR;
    dr[idx] = feedback * lpL;
    l[i] += 0.8f * yl;
    r[i] += 0.8f * yr;
    if (++idx == delay) idx = 0;
  }
}

// A delay line that feeds itself through a one-pole low-pass, so high frequencies die away sooner.
// The buffer must be given a size before process is called.
struct Comb {
  std::vector<float> buf;
  size_t idx = 0;
  float filt = 0, feedback = 0, damp = 0;
  float process(float x) {
    float y = buf[idx];
    filt = y * (1 - damp) + filt * damp;
    buf[idx] = x + filt * feedback;
    if (++idx == buf.size()) idx = 0;
    return y;
  }
};

// A click of 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one buffer length apart.
struct Allpass {
  std::vector<float> buf;
  size_t idx = 0;
  float process(float x) {
    float b = buf[idx];
    buf[idx] = x + b * 0.5f;
    if (++idx == buf.size()) idx = 0;
    return b - x;
  }
};

// Gives 0.70 for size 0 and 0.95 for size 1. The feedback must stay below 1 for the room to die
// away. render uses the same function to size the tail, so the two agree.
double reverbFeedback(double size) { return 0.70 + 0.25 * size; }

// A small Schroeder/Freeverb-style room: six damped combs and two all-passes for each side.
void applyReverb(const std::vector<float>& send, std::vector<float>& l, std::vector<float>& r, double size,
                 int sr) {
  // Delay lengths in samples at 44100 Hz, rescaled to the actual rate. They differ so that the
  // repeats of the combs don't pile up.
  static const int kComb[6] = {1116, 1188, 1277, 1356, 1422, 1491};
  static const int kAll[2] = {556, 441};
  const double scale = sr / 44100.0;
  Comb combs[2][6];
  Allpass alls[2][2];
  for (int ch = 0; ch < 2; ++ch) {
    for (int k = 0; k < 6; ++k) {
      // The right side's lines are 23 samples longer before scaling, which makes the two sides
      // differ and gives width to a mono send. At 48000 Hz the first comb has 1214 samples on the
      // left and 1239 on the right.
      combs[ch][k].buf.assign(size_t((kComb[k] + 23 * ch) * scale), 0.f);
      combs[ch][k].feedback = float(reverbFeedback(size));
      combs[ch][k].damp = 0.3f;
    }
    for (int k = 0; k < 2; ++k) alls[ch][k].buf.assign(size_t((kAll[k] + 23 * ch) * scale), 0.f);
  }
  for (size_t i = 0; i < send.size(); ++i) {
    const float x = send[i] * 0.1f;
    float outs[2];
    for (int ch = 0; ch < 2; ++ch) {
      float acc = 0;
      for (auto& c : combs[ch]) acc += c.process(x);
      for (auto& a : alls[ch]) acc = a.process(acc);
      outs[ch] = acc;
    }
    l[i] += outs[0];
    r[i] += outs[1];
  }
}

}  // namespace

Pcm render(const Song& song, int sr) {
  Pcm pcm;
  pcm.sampleRate = sr;
  pcm.channels = 2;
  // At least one frame, because the folding and the RMS below divide by this count.
  const int64_t frames = std::max<int64_t>(1, std::llround(song.seconds() * sr));

  // Voices.
  std::vector<Voice> voices;
  int64_t maxEnd = frames;
  bool anyEcho = false, anyReverb = false;
  for (const Track& tr : song.tracks) {
    for (const Note& n : tr.notes) {
      const Instrument& in = song.instruments[size_t(n.instrument)];
      Voice v;
      v.in = &in;
      v.start = std::llround(song.secondsAt(n.beat) * sr);
      // The gate is the difference of two rounded positions, not a rounded length, so rounding
      // errors don't open gaps between a note's end and the next one's start.
      v.gate = std::max<int64_t>(1, std::llround(song.secondsAt(n.beat + n.beats) * sr) - v.start);
      v.release = std::max<int64_t>(1, std::llround(std::max(kMinRelease, in.release) * sr));
      // Constant-power panning, scaled so that the centre leaves both sides at 1. Hard left gives
      // about 1.414 and 0.
      const double angle = (in.pan + 1) * kPi / 4;
      v.gainL = float(std::cos(angle) * std::sqrt(2.0));
      v.gainR = float(std::sin(angle) * std::sqrt(2.0));
      anyEcho |= in.echo > 0;
      anyReverb |= in.reverb > 0;
      const size_t count = n.pitches.size();
      // The noise seed depends only on start and pitch, so a song renders with the same noise each
      // time while repeated hits differ.
      auto seedOf = [&](int pitch) { return uint32_t(v.start * 2654435761u) ^ uint32_t(pitch * 40503u); };
      // An arpeggiated chord is a single voice stepping through at most eight pitches. Any other
      // chord gets one voice per pitch, scaled by the square root of their number: four notes play
      // at half amplitude each.
      if (in.arp > 0 && count > 1) {
        v.count = int(std::min<size_t>(count, 8));
        for (int k = 0; k < v.count; ++k) v.pitches[k] = n.pitches[size_t(k)];
        v.amp = float(n.velocity * in.volume);
        v.seed = seedOf(n.pitches[0]);
        voices.push_back(v);
      } else {
        v.count = 1;
        v.amp = float(n.velocity * in.volume / std::sqrt(double(count)));
        for (int p : n.pitches) {
          v.pitches[0] = p;
          v.seed = seedOf(p);
          voices.push_back(v);
        }
      }
      // The voices of one note share their timing, so the last one stands for them all.
      maxEnd = std::max(maxEnd, voices.back().start + voices.back().gate + voices.back().release);
    }
  }

  // Effect tails.
  const size_t echoDelay = size_t(std::max<int64_t>(1, std::llround(song.echoBeats * 60.0 / song.tempo * sr)));
  // Seconds to keep rendering after the last voice. The echo's estimate counts repeats until they
  // fall by 60 dB, capped at 8 s: feedback 0.5 loses a factor of 0.4 each time, so about 7.5
  // repeats plus one delay.
  double fxTail = 0;
  if (anyEcho && song.echoFeedback > 0)
    fxTail = std::max(fxTail, std::min(8.0, (1 + std::log(0.001) / std::log(song.echoFeedback * 0.8)) *
                                                 double(echoDelay) / sr));
  else if (anyEcho)
    fxTail = std::max(fxTail, double(echoDelay) / sr);
  // Time for a comb of about 32 ms to fall by 60 dB, plus a margin. Size 0.5 has feedback 0.825
  // and gives about 1.25 s.
  if (anyReverb)
    fxTail = std::max(fxTail, 3.0 * 0.032 / -std::log10(reverbFeedback(song.reverbSize)) + 0.1);
  const int64_t total = maxEnd + int64_t(fxTail * sr) + 1;

  // Voices, spread over a few threads when there are many.
  Bus bus(size_t(total), anyEcho, anyReverb);
  {
    size_t work = 0;
    for (auto& v : voices) work += size_t(v.gate + v.release);
    // hardware_concurrency may return 0 when the count is unknown, so it is raised to 1.
    unsigned threads = std::min<unsigned>(4, std::max(1u, std::thread::hardware_concurrency()));
    // Under 20 seconds of summed voice length, one thread does everything.
    if (work < size_t(sr) * 20 || threads < 2) {
      renderVoices(voices, 0, voices.size(), sr, bus);
    } else {
      // Split the voices in contiguous runs of equal work; each thread mixes into a bus of its own.
      std::vector<size_t> cuts{0};
      size_t acc = 0, share = work / threads;
      for (size_t k = 0; k < voices.size() && cuts.size() < threads; ++k) {
        acc += size_t(voices[k].gate + voices[k].release);
        // Cuts after the voice that reaches the next multiple of share. Lengths 30, 30, 30, 10
        // over four threads have share 25 and give cuts 0, 1, 2, 3, 4.
        if (acc >= share * cuts.size()) cuts.push_back(k + 1);
      }
      cuts.push_back(voices.size());
      std::vector<Bus> parts;
      parts.reserve(cuts.size() - 2);
      // All buses exist before the first thread starts, so the references handed out below can't
      // be invalidated by the vector growing.
      for (size_t k = 1; k + 1 < cuts.size(); ++k) parts.emplace_back(size_t(total), anyEcho, anyReverb);
      std::vector<std::thread> pool;
      for (size_t k = 1; k + 1 < cuts.size(); ++k)
        pool.emplace_back(renderVoices, std::cref(voices), cuts[k], cuts[k + 1], sr, std::ref(parts[k - 1]));
      // The calling thread takes the first run and mixes straight into the main bus, so only the
      // other runs need a part. Summing must wait for the joins.
      renderVoices(voices, cuts[0], cuts[1], sr, bus);
      for (auto& t : pool) t.join();
      for (auto& p : parts) {
        for (size_t i = 0; i < size_t(total); ++i) {
          bus.l[i] += p.l[i];
          bus.r[i] += p.r[i];
        }
        for (size_t i = 0; i < p.echo.size(); ++i) bus.echo[i] += p.echo[i];
        for (size_t i = 0; i < p.reverb.size(); ++i) bus.reverb[i] += p.reverb[i];
      }
    }
  }
  // Effects are added before the folding below, so that their tails wrap into the loop too.
  if (anyEcho) applyEcho(bus.echo, bus.l, bus.r, echoDelay, float(song.echoFeedback));
  if (anyReverb) applyReverb(bus.reverb, bus.l, bus.r, song.reverbSize, sr);

  // A loop gets back what sounds past its end (releases, echoes) at its start; a one-shot fades out.
  std::vector<float>& L = bus.l;
  std::vector<float>& R = bus.r;
  if (song.loop) {
    // The modulo lets a tail longer than the loop wrap repeatedly: with 100 frames, sample 250
    // lands on 50. Reads stay at or past frames and writes before it, so nothing is folded twice.
    for (int64_t i = frames; i < total; ++i) {
      L[size_t(i % frames)] += L[size_t(i)];
      R[size_t(i % frames)] += R[size_t(i)];
    }
  } else {
    // The fade is cut to the song's length if that is shorter. It runs backwards from the last
    // frame, which gets gain 0.
    const int64_t fade = std::min<int64_t>(frames, std::llround(kFadeOut * sr));
    for (int64_t i = 0; i < fade; ++i) {
      const float g = float(i) / float(fade);
      L[size_t(frames - 1 - i)] *= g;
      R[size_t(frames - 1 - i)] *= g;
    }
  }

  // Loudness: a standard RMS, with the peak kept below -1 dBFS.
  double sum = 0, peak = 0;
  for (int64_t i = 0; i < frames; ++i) {
    const double a = L[size_t(i)], b = R[size_t(i)];
    sum += a * a + b * b;
    peak = std::max({peak, std::abs(a), std::abs(b)});
  }
  const double rms = std::sqrt(sum / (2.0 * double(frames)));
  // Near silence keeps gain 0, which avoids dividing by almost nothing.
  double gain = 0;
  // The smaller gain wins. With master 1, an RMS of 0.05 asks for 2.6, but a peak of 0.5 allows
  // only 1.78, so the result stays quieter than the target.
  if (rms > 1e-9 && peak > 1e-9) gain = std::min(kTargetRms * song.master / rms, kPeak / peak);

  pcm.samples.resize(size_t(frames) * 2);
  // The peak limit puts the largest sample near 29163, so the clamps below are only a backstop.
  const float g = float(gain * 32767.0);
  for (int64_t i = 0; i < frames; ++i) {
    pcm.samples[size_t(2 * i)] = int16_t(std::clamp(std::lrint(L[size_t(i)] * g), -32000L, 32000L));
    pcm.samples[size_t(2 * i + 1)] = int16_t(std::clamp(std::lrint(R[size_t(i)] * g), -32000L, 32000L));
  }
  return pcm;
}

std::vector<uint8_t> encodeWav(const Pcm& pcm) {
  const uint32_t dataBytes = uint32_t(pcm.samples.size() * 2);
  std::vector<uint8_t> out(44 + size_t(dataBytes));
  size_t at = 0;
  // Writes the lowest byte first, as WAV requires, whatever the machine's own byte order.
  auto put = [&](uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) out[at++] = uint8_t(v >> (8 * k));
  };
  // The array of five is four letters and the terminator, which is not written.
  auto tag = [&](const char (&s)[5]) {
    for (int k = 0; k < 4; ++k) out[at++] = uint8_t(s[k]);
  };
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(uint32_t(pcm.channels), 2);
  put(uint32_t(pcm.sampleRate), 4);
  // Bytes per second: 44100 Hz in stereo gives 176400.
  put(uint32_t(pcm.sampleRate * pcm.channels * 2), 4);
  put(uint32_t(pcm.channels * 2), 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (int16_t s : pcm.samples) put(uint16_t(s), 2);
  return out;
}

// Replaces an existing file. A failed open returns false before anything is written.
bool writeWav(const std::filesystem::path& path, const Pcm& pcm) {
  auto bytes = encodeWav(pcm);
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

// A parse error is passed on unchanged and nothing is rendered.
std::variant<Pcm, ParseError> renderFile(const std::filesystem::path& path, int sampleRate) {
  auto song = loadSong(path);
  if (auto* e = std::get_if<ParseError>(&song)) return *e;
  return render(std::get<Song>(song), sampleRate);
}

}  // namespace synth
