// The renderer.
//
// Every note becomes a voice (oscillator and envelope, with a filter of its own when the filter has an
// envelope) added into the mono bus of its instrument. An instrument's static filter, pan and effect sends
// are the same for all its notes, so they are applied once to that bus, which is then mixed into the
// stereo bus and the two effect sends. The timeline is cut into segments rendered on several threads, in
// chunks, each segment starting a little early so that voices and filters are warm where it begins; the
// ping-pong echo and the reverb then run at half the sample rate over the whole song. Last: loop folding
// (what sounds past a loop's end comes back at its start), loudness and 16-bit output.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "platform/synth/synth.h"
#ifdef SYNTH_TIMING
#include <chrono>
#include <cstdio>
#endif

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#define SYNTH_HAVE_MXCSR 1
#endif

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPhase = 4294967296.0;  // oscillator phases are 32-bit fractions of a cycle
constexpr float kToUnit = 1.0f / 4294967296.0f;
constexpr int kBlock = 32;            // samples between updates of pitch, filter and envelope slope
constexpr int64_t kChunk = 1024;      // samples mixed at a time
constexpr double kRing = 0.2;         // seconds a static filter keeps running after its last note
constexpr double kMinAttack = 0.002;  // seconds: no note starts or stops with a click
constexpr double kMinRelease = 0.005;
constexpr double kTargetRms = 0.13;  // the studio's loudness (about -18 dBFS)
constexpr double kPeak = 0.89;       // -1 dBFS
constexpr double kFadeOut = 0.01;    // seconds at the end of a one-shot

struct SineTable {
  static constexpr int N = 4096;
  float v[N + 1];
  SineTable() {
    for (int i = 0; i <= N; ++i) v[i] = float(std::sin(2 * kPi * i / N));
  }
};

const float* sineTable() {
  static const SineTable t;
  return t.v;
}

inline float sineAt(const float* tab, uint32_t ph) {
  const uint32_t i = ph >> 20;
  const float f = float(ph & 0xFFFFFu) * (1.0f / 1048576.0f);
  return tab[i] + f * (tab[i + 1] - tab[i]);
}

inline float sineUnit(const float* tab, float p) {  // p in cycles, above -64
  p += 64.0f;
  p -= float(int(p));
  const float x = p * float(SineTable::N);
  const int i = std::min(int(x), SineTable::N - 1);
  const float f = x - float(i);
  return tab[i] + f * (tab[i + 1] - tab[i]);
}

inline float blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// Flushes denormal floats to zero while alive: decaying filters and reverb tails would otherwise crawl.
class NoDenormals {
 public:
#ifdef SYNTH_HAVE_MXCSR
  NoDenormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040); }  // FTZ | DAZ
  ~NoDenormals() { _mm_setcsr(saved_); }

 private:
  unsigned saved_;
#endif
};

// Runs f(0) .. f(n-1) on up to `threads` threads, each taking the next index when it is free.
template <class F>
void parallelFor(size_t n, unsigned threads, F&& f) {
  threads = std::max(1u, std::min<unsigned>(threads, unsigned(n)));
  std::atomic<size_t> next{0};
  auto worker = [&] {
    NoDenormals flush;
    for (size_t i; (i = next.fetch_add(1)) < n;) f(i);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
}

double midiHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

struct Voice {
  int64_t start = 0, gate = 0, release = 0;  // samples
  int pitches[8] = {};
  int count = 1;
  int instrument = 0;
  float amp = 0;
  uint32_t seed = 1;
  int64_t end() const { return start + gate + release; }
};

// The envelope, in samples from the note's start: linear attack, exponential decay to the sustain level,
// and a release that falls from wherever the note was to exactly zero.
struct Envelope {
  double attack = 1, tau = 0, sustain = 1, gate = 1, release = 1, gateLevel = 1;
  Envelope() = default;
  Envelope(const Instrument& in, double gateSamples, double releaseSamples, int sr)
      : attack(std::max(kMinAttack, in.attack) * sr),
        tau(in.decay / 4 * sr),
        sustain(in.sustain),
        gate(gateSamples),
        release(releaseSamples),
        gateLevel(held(gateSamples)) {}
  double held(double i) const {
    if (i < attack) return i / attack;
    const double k = (i - attack) / tau;
    if (tau <= 0 || k > 30) return sustain;
    return sustain + (1 - sustain) * std::exp(-k);
  }
  double at(double i) const {
    if (i < gate) return held(i);
    const double k = (i - gate) / release;
    if (k >= 1) return 0;
    return gateLevel * (1 - k) * (1 - k);
  }
};

// A state-variable low-pass (topology-preserving transform): stable while its cutoff moves.
struct Lowpass {
  float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0;
  void set(double fc, double q, int sr) {
    fc = std::clamp(fc, 20.0, 0.45 * sr);
    const double g = std::tan(kPi * fc / sr), k = 1.0 / q;
    const double d = 1.0 / (1.0 + g * (g + k));
    a1 = float(d);
    a2 = float(g * d);
    a3 = float(g * g * d);
  }
  float process(float x) {
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    return v2;
  }
};

// A random value in [-1, 1) for a seed and a counter: noise that can be entered at any point.
inline float hashNoise(uint64_t seed, uint64_t n) {
  uint64_t z = seed + n * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return float(int32_t(uint32_t(z))) * (1.0f / 2147483648.0f);
}

// A sounding voice, resumable at any sample: its blocks are counted from its own start, so the samples do
// not depend on how the timeline is cut, and it can skip ahead a block at a time without computing the
// samples in between.
class VoiceState {
 public:
  VoiceState(const Voice& v, const Instrument& in, int sr, double tempo)
      : v_(&v), in_(&in), sr_(sr), env_(in, double(v.gate), double(v.release), sr), n_(v.gate + v.release) {
    arpHz_ = in.arpPerBeat ? in.arp * tempo / 60.0 : in.arp;
    noiseMix_ = in.wave == Wave::Noise ? 0.f : float(in.noise);
    seed_ = uint64_t(v.seed) * 0x2545F4914F6CDD1Dull + 1;
    arp_ = in.arp > 0 && v.count > 1;
    modPitch_ = in.vibratoDepth > 0 || in.slide != 0 || arp_;
    detune_ = in.detune > 0 && in.wave != Wave::Noise;
    ratio_ = detune_ ? std::exp2(in.detune / 2400.0) : 1.0;
    fm_ = in.wave == Wave::Sine && in.fmRatio > 0 && in.fmIndex > 0;
    fenv_ = in.cutoff > 0 && in.filterEnv > 0;
    dutyPh_ = uint32_t(in.duty * kPhase);
    dc_ = float(2.0 * in.duty - 1.0);
    eNext_ = env_.at(0) * v.amp;
    hz_ = pitchAt(0);
    // A percussive note (no sustain) is silent, below -80 dB, long before its written end.
    if (in.sustain <= 0 && in.decay > 0) n_ = std::min(n_, int64_t(env_.attack + 9.3 * env_.tau) + kBlock);
  }

  bool done() const { return pos_ >= n_; }
  int64_t startSample() const { return v_->start; }
  int instrument() const { return v_->instrument; }

  // Renders the next `count` samples, adding them into `out`.
  void run(float* out, int64_t count) {
    switch (in_->wave) {
      case Wave::Sine:
        runWave<Wave::Sine>(out, count);
        break;
      case Wave::Square:
        runWave<Wave::Square>(out, count);
        break;
      case Wave::Saw:
        runWave<Wave::Saw>(out, count);
        break;
      case Wave::Triangle:
        runWave<Wave::Triangle>(out, count);
        break;
      case Wave::Noise:
        runWave<Wave::Noise>(out, count);
        break;
    }
  }

  // Advances `count` samples. Oscillators and envelopes jump a block at a time; a filter that moves with
  // the note runs its last stretch for real (into `scratch`, kChunk floats), so that it is warm.
  void skip(int64_t count, float* scratch) {
    const int64_t warm = fenv_ ? std::min(count, int64_t(2048)) : 0;
    int64_t jump = count - warm;
    while (jump > 0 && pos_ < n_) {
      if (pos_ == blockEnd_) beginBlock();
      const int64_t m = std::min(jump, blockEnd_ - pos_);
      const uint32_t k = uint32_t(m);
      if (fm_ && index_ > 1e-3f) {
        ph1_ += inc_ * k;
        mph_ += minc_ * k;
      } else if (detune_) {
        ph1_ += inc1_ * k;
        ph2_ += inc2_ * k;
      } else {
        ph1_ += inc_ * k;
      }
      nph_ += uint64_t(ninc_) * uint64_t(m);
      e_ += de_ * float(m);
      pos_ += m;
      jump -= m;
    }
    for (int64_t left = warm; left > 0 && pos_ < n_;) {
      const int64_t m = std::min(left, kChunk);
      run(scratch, m);
      left -= m;
    }
  }

 private:
  const Voice* v_;
  const Instrument* in_;
  int sr_;
  Envelope env_;
  int64_t n_, pos_ = 0, blockEnd_ = 0;
  bool arp_, modPitch_, detune_, fm_, fenv_;
  double ratio_, hz_, eNext_, arpHz_;
  float noiseMix_;
  uint32_t dutyPh_;
  float dc_;
  uint32_t ph1_ = 0, ph2_ = 1u << 30, mph_ = 0;
  uint64_t nph_ = 0, seed_;  // noise: 32.32 fixed-point count of new values
  Lowpass lp_;
  // The current block.
  float e_ = 0, de_ = 0, index_ = 0;
  uint32_t inc_ = 0, inc1_ = 0, inc2_ = 0, minc_ = 0, ninc_ = 0;
  bool everySample_ = false;

  double pitchAt(double t) const {
    const Instrument& in = *in_;
    double m = arp_ ? v_->pitches[int64_t(t * arpHz_) % v_->count] : v_->pitches[0];
    if (in.slide != 0) m += in.slide * std::exp(-5.0 * t / in.slideTime);
    if (in.vibratoDepth > 0 && t > in.vibratoDelay) {
      const double ramp = std::min(1.0, (t - in.vibratoDelay) / 0.25);
      m += ramp * in.vibratoDepth * std::sin(2 * kPi * in.vibratoRate * (t - in.vibratoDelay));
    }
    return std::min(midiHz(m), 0.45 * sr_);
  }

  void beginBlock() {
    const Instrument& in = *in_;
    const int64_t cnt = std::min<int64_t>(kBlock, n_ - pos_);
    const double t = double(pos_) / sr_;
    if (modPitch_ && pos_ > 0) hz_ = pitchAt(t);
    const double dt = hz_ / sr_;
    inc_ = uint32_t(dt * kPhase);
    inc1_ = uint32_t(dt / ratio_ * kPhase);
    inc2_ = uint32_t(dt * ratio_ * kPhase);
    if (fm_) {
      minc_ = uint32_t(std::fmod(dt * in.fmRatio, 1.0) * kPhase);
      index_ = float(in.fmIndex * (in.fmDecay > 0 ? std::exp(-t / in.fmDecay) : 1.0));
    }
    const double nrate = dt * 8.0;  // noise: new values at eight times the note's frequency
    everySample_ = nrate >= 1.0;
    ninc_ = everySample_ ? 0 : uint32_t(nrate * kPhase);
    if (fenv_) lp_.set(in.cutoff + in.filterEnv * std::exp(-3.0 * t / in.filterDecay), in.resonance, sr_);
    const double e0 = eNext_;
    eNext_ = env_.at(double(pos_ + cnt)) * v_->amp;
    e_ = float(e0);
    de_ = float((eNext_ - e0) / double(cnt));
    blockEnd_ = pos_ + cnt;
  }

  template <Wave W>
  static float osc(uint32_t& ph, uint32_t inc, float dt, uint32_t duty, float dc, const float* tab) {
    float x;
    if constexpr (W == Wave::Sine) {
      x = sineAt(tab, ph);
    } else if constexpr (W == Wave::Saw) {
      const float t = float(ph) * kToUnit;
      x = 2.0f * t - 1.0f - blep(t, dt);
    } else if constexpr (W == Wave::Square) {
      const float t = float(ph) * kToUnit;
      x = (ph < duty ? 1.0f : -1.0f) + blep(t, dt) - blep(float(uint32_t(ph - duty)) * kToUnit, dt) - dc;
    } else {  // Triangle
      x = 1.0f - 4.0f * std::abs(float(ph) * kToUnit - 0.5f);
    }
    ph += inc;
    return x;
  }

  // The sample loop works on local copies of the state, which the stores into `out` cannot alias.
  template <Wave W, bool Fenv>
  void runAs(float* __restrict out, int64_t count) {
    const float* tab = sineTable();
    uint32_t ph1 = ph1_, ph2 = ph2_, mph = mph_;
    uint64_t nph = nph_;
    const uint64_t seed = seed_, mixSeed = seed_ ^ 0xA24BAED4963EE407ull;
    Lowpass lp = lp_;
    const bool detune = detune_, fm = fm_;
    const float mixNoise = noiseMix_;
    const uint32_t duty = dutyPh_;
    const float dc = dc_;
    float noise = hashNoise(seed, everySample_ ? uint64_t(pos_) : nph >> 32);
    while (count > 0 && pos_ < n_) {
      if (pos_ == blockEnd_) {
        lp_ = lp;
        beginBlock();
        lp = lp_;
      }
      const int m = int(std::min(count, blockEnd_ - pos_));
      float e = e_;
      const float de = de_, index = index_;
      const uint32_t inc = inc_, inc1 = inc1_, inc2 = inc2_, minc = minc_, ninc = ninc_;
      const float dt = float(inc) * kToUnit, dt1 = float(inc1) * kToUnit, dt2 = float(inc2) * kToUnit;
      const bool every = everySample_, modulated = fm && index > 1e-3f;
      const uint64_t at = uint64_t(pos_);
      for (int i = 0; i < m; ++i) {
        float x;
        if constexpr (W == Wave::Noise) {
          if (every) {
            x = hashNoise(seed, at + uint64_t(i));
          } else {
            const uint64_t before = nph >> 32;
            nph += ninc;
            if ((nph >> 32) != before) noise = hashNoise(seed, nph >> 32);
            x = noise;
          }
        } else {
          if (W == Wave::Sine && modulated) {
            x = sineUnit(tab, float(ph1) * kToUnit + index * sineAt(tab, mph));
            ph1 += inc;
            mph += minc;
          } else if (detune) {
            x = 0.5f * (osc<W>(ph1, inc1, dt1, duty, dc, tab) + osc<W>(ph2, inc2, dt2, duty, dc, tab));
          } else {
            x = osc<W>(ph1, inc, dt, duty, dc, tab);
          }
          if (mixNoise) x += mixNoise * (hashNoise(mixSeed, at + uint64_t(i)) - x);  // breath, or a rattle
        }
        if constexpr (Fenv) x = lp.process(x);
        out[i] += x * e;
        e += de;
      }
      e_ = e;
      pos_ += m;
      count -= m;
      out += m;
    }
    ph1_ = ph1;
    ph2_ = ph2;
    mph_ = mph;
    nph_ = nph;
    lp_ = lp;
  }

  template <Wave W>
  void runWave(float* out, int64_t count) {
    if (fenv_)
      runAs<W, true>(out, count);
    else
      runAs<W, false>(out, count);
  }
};

// What the mix needs of each instrument.
struct Channel {
  float gainL = 0, gainR = 0, echo = 0, reverb = 0;
  bool lowpass = false, highpass = false;
  double cutoff = 0, resonance = 0.707, highpassHz = 0;
  float hpA = 0;
};

struct Plan {
  int sr = 44100;
  double tempo = 120;
  std::vector<Voice> voices;  // by start
  std::vector<Channel> channels;
  const std::vector<Instrument>* instruments = nullptr;
  int64_t total = 0;      // samples rendered, tails included; whole chunks
  int64_t warm = kChunk;  // samples a segment starts early, for the filters
  bool anyEcho = false, anyReverb = false;
  float* L = nullptr;  // the dry mix, full rate
  float* R = nullptr;
  float* E = nullptr;  // the sends, half rate
  float* V = nullptr;
};

void mixInto(float* __restrict dst, const float* __restrict src, float g) {
  for (int64_t i = 0; i < kChunk; ++i) dst[i] += src[i] * g;
}

void halve(float* __restrict dst, const float* __restrict src) {
  for (int64_t i = 0; i < kChunk / 2; ++i) dst[i] = 0.5f * (src[2 * i] + src[2 * i + 1]);
}

void quarter(float* __restrict dst, const float* __restrict src) {
  for (int64_t i = 0; i < kChunk / 4; ++i)
    dst[i] = 0.25f * (src[4 * i] + src[4 * i + 1] + src[4 * i + 2] + src[4 * i + 3]);
}

// Renders the timeline [segStart, segEnd) (whole chunks) into the plan's buses. It starts p.warm samples
// early, without output, so that the instruments' filters are warm where it begins; voices that started
// before that skip ahead.
void renderSegment(const Plan& p, int64_t segStart, int64_t segEnd) {
  const int64_t from = std::max<int64_t>(0, segStart - p.warm);
  const size_t nin = p.channels.size();
  struct Filters {
    Lowpass lp;
    float hpLow = 0;
    int64_t ringUntil = -1;
    bool live = false;
  };
  std::vector<Filters> filters(nin);
  for (size_t k = 0; k < nin; ++k)
    if (p.channels[k].lowpass) filters[k].lp.set(p.channels[k].cutoff, p.channels[k].resonance, p.sr);
  std::vector<float> bufs(nin * size_t(kChunk));
  std::vector<float> mix(4 * size_t(kChunk));
  std::vector<float> scratch(size_t(kChunk), 0.f);
  float* cl = mix.data();
  float* cr = cl + kChunk;
  float* ce = cr + kChunk;
  float* cv = ce + kChunk;
  std::vector<VoiceState> active;
  active.reserve(64);
  const int64_t ring = int64_t(kRing * p.sr);
  size_t next = 0;
  for (int64_t c = from; c < segEnd; c += kChunk) {
    const int64_t cend = c + kChunk;
    constexpr int64_t len = kChunk;
    while (next < p.voices.size() && p.voices[next].start < cend) {
      const Voice& v = p.voices[next++];
      if (v.end() <= c) continue;
      active.emplace_back(v, (*p.instruments)[size_t(v.instrument)], p.sr, p.tempo);
      if (v.start < c) active.back().skip(c - v.start, scratch.data());  // catch up with the timeline
    }
    for (auto& f : filters) f.live = false;
    for (size_t a = 0; a < active.size();) {
      VoiceState& st = active[a];
      const size_t k = size_t(st.instrument());
      if (!filters[k].live) {
        std::fill_n(bufs.data() + k * kChunk, len, 0.f);
        filters[k].live = true;
        filters[k].ringUntil = cend + ring;
      }
      const int64_t off = std::max<int64_t>(0, st.startSample() - c);  // a voice may start inside the chunk
      st.run(bufs.data() + k * kChunk + off, len - off);
      if (st.done()) {
        active[a] = std::move(active.back());
        active.pop_back();
      } else {
        ++a;
      }
    }
    const bool owned = c >= segStart;
    if (owned) std::fill(mix.begin(), mix.end(), 0.f);
    for (size_t k = 0; k < nin; ++k) {
      Filters& f = filters[k];
      if (!f.live) {
        if (cend > f.ringUntil || f.ringUntil < 0) continue;
        std::fill_n(bufs.data() + k * kChunk, len, 0.f);  // let the filter ring out
      }
      const Channel& ch = p.channels[k];
      float* x = bufs.data() + k * kChunk;
      if (ch.lowpass)
        for (int64_t i = 0; i < len; ++i) x[i] = f.lp.process(x[i]);
      if (ch.highpass)
        for (int64_t i = 0; i < len; ++i) {
          f.hpLow += ch.hpA * (x[i] - f.hpLow);
          x[i] -= f.hpLow;
        }
      if (!owned) continue;
      mixInto(cl, x, ch.gainL);
      mixInto(cr, x, ch.gainR);
      if (ch.echo > 0) mixInto(ce, x, ch.echo);
      if (ch.reverb > 0) mixInto(cv, x, ch.reverb);
    }
    if (!owned) continue;
    std::memcpy(p.L + c, cl, size_t(len) * sizeof(float));
    std::memcpy(p.R + c, cr, size_t(len) * sizeof(float));
    if (p.E) halve(p.E + c / 2, ce);
    if (p.V) quarter(p.V + c / 4, cv);
  }
}

// A ping-pong echo at half rate: the first repeat on the left, the next on the right, each darker.
class Echo {
 public:
  Echo(size_t delay, float feedback) : dl_(delay), dr_(delay), feedback_(feedback) {}
  void process(const float* send, size_t a, size_t b, float* outL, float* outR) {
    const size_t delay = dl_.size();
    for (size_t i = a; i < b; ++i) {
      const float yl = dl_[idx_], yr = dr_[idx_];
      lpL_ += 0.7f * (yl - lpL_);
      lpR_ += 0.7f * (yr - lpR_);
      dl_[idx_] = send[i] + feedback_ * lpR_;
      dr_[idx_] = feedback_ * lpL_;
      outL[i] = 0.8f * yl;
      outR[i] = 0.8f * yr;
      if (++idx_ == delay) idx_ = 0;
    }
  }

 private:
  std::vector<float> dl_, dr_;
  float feedback_, lpL_ = 0, lpR_ = 0;
  size_t idx_ = 0;
};

double reverbSeconds(double size) { return 0.6 + 3.4 * size; }  // the time to fall by 60 dB

// A feedback delay network of eight damped lines mixed by a Hadamard matrix, after two diffusing
// all-passes. It runs at a quarter of the sample rate: its damping keeps it below 2 kHz anyway.
class Reverb {
 public:
  Reverb(double size, double fs) {
    static const double kMs[8] = {31.7, 37.3, 41.9, 45.1, 49.3, 53.9, 58.7, 63.1};
    const double t60 = reverbSeconds(size);
    size_t ringSize = 1;  // each line in a power-of-two ring, read len[k] behind one write position
    while (ringSize < size_t(kMs[7] * fs / 1000.0) + 2) ringSize <<= 1;
    mask_ = ringSize - 1;
    const size_t stride = ringSize + 37;  // rings not a power of two apart: no cache-set conflicts
    rings_.assign(10 * stride, 0.f);
    for (int k = 0; k < 8; ++k) {
      len_[k] = size_t(kMs[k] * fs / 1000.0);
      g_[k] = float(std::pow(10.0, -3.0 * double(len_[k]) / fs / t60) * 0.35355339);  // and 1/sqrt(8)
      ring_[k] = rings_.data() + size_t(k) * stride;
    }
    ap1_ = rings_.data() + 8 * stride;
    ap2_ = rings_.data() + 9 * stride;
    a1_ = size_t(4.7e-3 * fs);
    a2_ = size_t(3.1e-3 * fs);
  }

  void process(const float* send, size_t a, size_t b, float* outL, float* outR) {
    constexpr float damp = 0.5f, inGain = 0.3f, outGain = 0.35f;
    for (size_t i = a; i < b; ++i) {
      const size_t w = i & mask_;
      float x = send[i] * inGain;
      {  // two all-passes
        const float d1 = ap1_[(i - a1_) & mask_];
        const float w1 = x + 0.6f * d1;
        ap1_[w] = w1;
        x = d1 - 0.6f * w1;
        const float d2 = ap2_[(i - a2_) & mask_];
        const float w2 = x + 0.6f * d2;
        ap2_[w] = w2;
        x = d2 - 0.6f * w2;
      }
      float y[8], d[8];
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) {
        y[k] = ring_[k][(i - len_[k]) & mask_];
        low_[k] += damp * (y[k] - low_[k]);
        d[k] = low_[k] * g_[k];
      }
      outL[i] = (y[0] + y[2] + y[4] + y[6]) * outGain;
      outR[i] = (y[1] + y[3] + y[5] + y[7]) * outGain;
      // The Hadamard mix, written out.
      const float s0 = d[0] + d[1], s1 = d[0] - d[1], s2 = d[2] + d[3], s3 = d[2] - d[3];
      const float s4 = d[4] + d[5], s5 = d[4] - d[5], s6 = d[6] + d[7], s7 = d[6] - d[7];
      const float t0 = s0 + s2, t1 = s1 + s3, t2 = s0 - s2, t3 = s1 - s3;
      const float t4 = s4 + s6, t5 = s5 + s7, t6 = s4 - s6, t7 = s5 - s7;
      ring_[0][w] = x + t0 + t4;
      ring_[1][w] = x + t1 + t5;
      ring_[2][w] = x + t2 + t6;
      ring_[3][w] = x + t3 + t7;
      ring_[4][w] = x + t0 - t4;
      ring_[5][w] = x + t1 - t5;
      ring_[6][w] = x + t2 - t6;
      ring_[7][w] = x + t3 - t7;
    }
  }

 private:
  std::vector<float> rings_;
  float* ring_[8];
  float* ap1_;
  float* ap2_;
  size_t len_[8], mask_, a1_, a2_;
  float g_[8], low_[8] = {};
};

// Adds a signal at 1/F of the rate (n samples) into full-rate `dst`, by linear interpolation, over the
// full-rate samples [4 * qa, 4 * qb).
template <int F>
void addUpsampled(float* __restrict dst, const float* __restrict w, size_t n, size_t qa, size_t qb) {
  constexpr size_t per = 4 / F;  // slow samples in four fast ones
  for (size_t q = qa; q < qb; ++q) {
    float* d = dst + 4 * q;
    for (size_t k = 0; k < per; ++k) {
      const size_t j = q * per + k;
      const float a = w[j], b = j + 1 < n ? w[j + 1] : w[j];
      for (int f = 0; f < F; ++f) d[k * F + size_t(f)] += a + (b - a) * (float(f) / F);
    }
  }
}

template <class T>
std::unique_ptr<T[]> uninitialised(size_t n) {  // pages are touched first by the threads that fill them
  return std::unique_ptr<T[]>(new T[n]);
}

}  // namespace

#ifdef SYNTH_TIMING
#define SYNTH_T(name)                              \
  std::fprintf(stderr, "  %-10s %6.1f ms\n", name, \
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0__).count())
#else
#define SYNTH_T(name)
#endif

Pcm render(const Song& song, int sr, int threadCount) {
#ifdef SYNTH_TIMING
  auto t0__ = std::chrono::steady_clock::now();
#endif
  NoDenormals flush;
  Pcm pcm;
  pcm.sampleRate = sr;
  pcm.channels = 2;
  const int64_t frames = std::max<int64_t>(1, std::llround(song.seconds() * sr));

  Plan plan;
  plan.sr = sr;
  plan.tempo = song.tempo;
  plan.instruments = &song.instruments;
  plan.channels.resize(song.instruments.size());
  for (size_t k = 0; k < song.instruments.size(); ++k) {
    const Instrument& in = song.instruments[k];
    Channel& ch = plan.channels[k];
    const double angle = (in.pan + 1) * kPi / 4;
    ch.gainL = float(std::cos(angle) * std::sqrt(2.0));
    ch.gainR = float(std::sin(angle) * std::sqrt(2.0));
    ch.echo = float(in.echo);
    ch.reverb = float(in.reverb);
    ch.lowpass = in.cutoff > 0 && in.filterEnv <= 0;
    ch.cutoff = in.cutoff;
    ch.resonance = in.resonance;
    ch.highpass = in.highpass > 0;
    ch.highpassHz = in.highpass;
    ch.hpA = float(1.0 - std::exp(-2 * kPi * std::min(in.highpass, 0.45 * sr) / sr));
  }

  // The voices.
  int64_t maxEnd = frames;
  double work = 0;
  for (const Track& tr : song.tracks) {
    for (const Note& n : tr.notes) {
      const Instrument& in = song.instruments[size_t(n.instrument)];
      Voice v;
      v.instrument = n.instrument;
      v.start = std::llround(song.secondsAt(n.beat) * sr);
      v.gate = std::max<int64_t>(1, std::llround(song.secondsAt(n.beat + n.beats) * sr) - v.start);
      v.release = std::max<int64_t>(1, std::llround(std::max(kMinRelease, in.release) * sr));
      const size_t count = n.pitches.size();
      auto seedOf = [&](int pitch) { return uint32_t(v.start * 2654435761u) ^ uint32_t(pitch * 40503u); };
      if (in.arp > 0 && count > 1) {
        v.count = int(std::min<size_t>(count, 8));
        for (int k = 0; k < v.count; ++k) v.pitches[k] = n.pitches[size_t(k)];
        v.amp = float(n.velocity * in.volume);
        v.seed = seedOf(n.pitches[0]);
        plan.voices.push_back(v);
      } else {
        v.amp = float(n.velocity * in.volume / std::sqrt(double(count)));
        for (int pitch : n.pitches) {
          v.pitches[0] = pitch;
          v.seed = seedOf(pitch);
          plan.voices.push_back(v);
        }
      }
      maxEnd = std::max(maxEnd, v.end());
      work += double(v.gate + v.release) * double(count);
      plan.anyEcho |= in.echo > 0;
      plan.anyReverb |= in.reverb > 0;
    }
  }
  std::stable_sort(plan.voices.begin(), plan.voices.end(),
                   [](const Voice& a, const Voice& b) { return a.start < b.start; });

  // Effect tails, and the length of the buses.
  const size_t echoDelay = size_t(std::max<int64_t>(1, std::llround(song.echoBeats * 60.0 / song.tempo * sr / 2)));
  double fxTail = 0;
  if (plan.anyEcho) {
    const double fb = song.echoFeedback * 0.8;
    const double repeats = fb > 0.01 ? 1 + std::log(0.001) / std::log(fb) : 1;
    fxTail = std::min(8.0, repeats * double(echoDelay) * 2 / sr);
  }
  if (plan.anyReverb) fxTail = std::max(fxTail, reverbSeconds(song.reverbSize) + 0.1);
  plan.total = (maxEnd + int64_t(fxTail * sr) + kChunk) / kChunk * kChunk;  // whole chunks
  const size_t total = size_t(plan.total), halfTotal = total / 2, quarterTotal = total / 4;

  auto L = uninitialised<float>(total), R = uninitialised<float>(total);
  std::unique_ptr<float[]> E, V, echoL, echoR, roomL, roomR;
  if (plan.anyEcho) {
    E = uninitialised<float>(halfTotal);
    echoL = uninitialised<float>(halfTotal);
    echoR = uninitialised<float>(halfTotal);
  }
  if (plan.anyReverb) {
    V = uninitialised<float>(quarterTotal);
    roomL = uninitialised<float>(quarterTotal);
    roomR = uninitialised<float>(quarterTotal);
  }
  plan.L = L.get();
  plan.R = R.get();
  plan.E = E.get();
  plan.V = V.get();

  // The instruments' filters settle within a few time constants: that is how early a segment starts.
  double settle = 0;
  for (const Channel& ch : plan.channels) {
    if (ch.lowpass) settle = std::max(settle, std::max(0.5, ch.resonance) / (kPi * ch.cutoff));
    if (ch.highpass) settle = std::max(settle, 1.0 / (2 * kPi * ch.highpassHz));
  }
  plan.warm = (std::min(int64_t(0.5 * sr), int64_t(30 * settle * sr)) / kChunk + 1) * kChunk;

  // The voices, in segments of the timeline on several threads. The effects follow the segments on a
  // thread of their own as they are done, in order; the output is allocated meanwhile.
  const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  const unsigned threads = threadCount > 0 ? unsigned(threadCount) : work < 3.0 * sr ? 1u : cores;
  const int64_t chunks = plan.total / kChunk;
  const int64_t segments = std::min<int64_t>(chunks, threads == 1 ? 1 : 2 * threads);
  auto bound = [&](int64_t s) { return chunks * s / segments * kChunk; };
  std::unique_ptr<std::atomic<int>[]> done(new std::atomic<int>[size_t(segments)]);
  for (int64_t s = 0; s < segments; ++s) done[size_t(s)].store(0);
  // Each effect follows the segments as they are done, in order.
  auto echoJob = [&] {
    NoDenormals flushToo;
    Echo echo(echoDelay, float(song.echoFeedback));
    for (int64_t s = 0; s < segments; ++s) {
      done[size_t(s)].wait(0);
      echo.process(E.get(), size_t(bound(s) / 2), size_t(bound(s + 1) / 2), echoL.get(), echoR.get());
    }
  };
  auto roomJob = [&] {
    NoDenormals flushToo;
    Reverb room(song.reverbSize, sr / 4.0);
    for (int64_t s = 0; s < segments; ++s) {
      done[size_t(s)].wait(0);
      room.process(V.get(), size_t(bound(s) / 4), size_t(bound(s + 1) / 4), roomL.get(), roomR.get());
    }
  };
  auto renderAll = [&] {
    parallelFor(size_t(segments), threads, [&](size_t s) {
      renderSegment(plan, bound(int64_t(s)), bound(int64_t(s) + 1));
      done[s].store(1);
      done[s].notify_all();
    });
  };
  if (threads > 1) {
    std::thread echoThread, roomThread, alloc([&] { pcm.samples.resize(size_t(frames) * 2); });
    if (plan.anyEcho) echoThread = std::thread(echoJob);
    if (plan.anyReverb) roomThread = std::thread(roomJob);
    renderAll();
    SYNTH_T("voices");
    if (echoThread.joinable()) echoThread.join();
    if (roomThread.joinable()) roomThread.join();
    alloc.join();
  } else {
    renderAll();
    SYNTH_T("voices");
    if (plan.anyEcho) echoJob();
    if (plan.anyReverb) roomJob();
    pcm.samples.resize(size_t(frames) * 2);
  }
  SYNTH_T("effects");

  // The final mix: the effects back in at the full rate; a loop folded onto itself, a one-shot faded
  // out; then loudness and 16 bits.
  const size_t nframes = size_t(frames);
  const size_t parts = threads == 1 ? 1 : 4 * threads;
  if (echoL || roomL) {
    const size_t quads = total / 4;
    parallelFor(parts, threads, [&](size_t part) {
      const size_t a = quads * part / parts, b = quads * (part + 1) / parts;
      if (echoL) addUpsampled<2>(L.get(), echoL.get(), halfTotal, a, b);
      if (echoR) addUpsampled<2>(R.get(), echoR.get(), halfTotal, a, b);
      if (roomL) addUpsampled<4>(L.get(), roomL.get(), quarterTotal, a, b);
      if (roomR) addUpsampled<4>(R.get(), roomR.get(), quarterTotal, a, b);
    });
  }
  std::vector<double> sums(parts, 0.0), peaks(parts, 0.0);
  const size_t fade = std::min<size_t>(nframes, size_t(std::llround(kFadeOut * sr)));
  parallelFor(parts, threads, [&](size_t part) {
    const size_t a = nframes * part / parts, b = nframes * (part + 1) / parts;
    if (song.loop)
      for (size_t from = nframes; from < total; from += nframes)
        for (size_t j = a; j < b && from + j < total; ++j) {
          L[j] += L[from + j];
          R[j] += R[from + j];
        }
    else
      for (size_t j = std::max(a, nframes - fade); j < b; ++j) {
        const float g = float(nframes - 1 - j) / float(fade);
        L[j] *= g;
        R[j] *= g;
      }
    double sum = 0;
    float peak = 0;
    for (size_t j = a; j < b; ++j) {
      sum += double(L[j]) * L[j] + double(R[j]) * R[j];
      peak = std::max({peak, std::abs(L[j]), std::abs(R[j])});
    }
    sums[part] = sum;
    peaks[part] = peak;
  });
  double sum = 0, peak = 0;
  for (size_t k = 0; k < parts; ++k) {
    sum += sums[k];
    peak = std::max(peak, peaks[k]);
  }
  const double rms = std::sqrt(sum / (2.0 * double(nframes)));
  double gain = 0;
  if (rms > 1e-12 && peak > 1e-12) gain = std::min(kTargetRms * song.master / rms, kPeak / peak);
  SYNTH_T("fold");

  const float g = float(gain * 32767.0);
  int16_t* out = pcm.samples.data();
  auto toInt = [](float x) {  // rounded; the gain keeps |x| below 29200 anyway
    x = std::clamp(x, -32000.f, 32000.f);
    return int16_t(x >= 0 ? int(x + 0.5f) : -int(0.5f - x));
  };
  parallelFor(parts, threads, [&](size_t part) {
    const size_t a = nframes * part / parts, b = nframes * (part + 1) / parts;
    for (size_t j = a; j < b; ++j) {
      out[2 * j] = toInt(L[j] * g);
      out[2 * j + 1] = toInt(R[j] * g);
    }
  });
  SYNTH_T("convert");
  return pcm;
}

std::vector<uint8_t> encodeWav(const Pcm& pcm) {
  const uint32_t dataBytes = uint32_t(pcm.samples.size() * 2);
  std::vector<uint8_t> out(44 + size_t(dataBytes));
  size_t at = 0;
  auto put = [&](uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) out[at++] = uint8_t(v >> (8 * k));
  };
  auto tag = [&](const char(&s)[5]) {
    for (int k = 0; k < 4; ++k) out[at++] = uint8_t(s[k]);
  };
  tag("RIFF");
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(uint32_t(pcm.channels), 2);
  put(uint32_t(pcm.sampleRate), 4);
  put(uint32_t(pcm.sampleRate * pcm.channels * 2), 4);
  put(uint32_t(pcm.channels * 2), 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (int16_t s : pcm.samples) put(uint16_t(s), 2);
  return out;
}

bool writeWav(const std::filesystem::path& path, const Pcm& pcm) {
  auto bytes = encodeWav(pcm);
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

plat::Result<Pcm> renderFile(const std::filesystem::path& path, int sampleRate) {
  auto song = loadSong(path);
  if (auto* e = std::get_if<ParseError>(&song)) return *e;
  return render(std::get<Song>(song), sampleRate);
}

}  // namespace synth
