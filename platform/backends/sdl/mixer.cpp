/*
 * Plays named clips on numbered SDL_mixer channels, tracking which source owns each channel and
 * which clip it may still be waiting for. A request looks its clip up in a cache, loading it on
 * first use, then claims a channel and either starts it or records the name it waits for. Long
 * songs are synthesized by a worker that hands samples back through a mutex-guarded list; chunks,
 * channels and the cache are touched outside its jobs. Calling update() regularly is what turns
 * finished samples into chunks, starts the waiting channels and evicts idle clips.
 */
#include "platform/backends/sdl/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <tuple>
#include <variant>

#include "platform/synth/synth.h"

namespace plat::sdl {
namespace {

constexpr int kRate = 44100;
// Samples mixed at each wake of the audio thread: 46 ms, so that it wakes 21 times a second rather
// than 43, which at rest was a third of the game's CPU; a tap's sound starts at most that much later.
constexpr int kDeviceSamples = 2048;
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;      // past this a one-shot is dropped rather than growing without end
constexpr int kBackgroundThreads = 2;  // a song in the background leaves the other cores to the game
constexpr int kUpdatesUnchecked = 30;

// Maps 0..1 onto SDL_mixer's 0..128: 0.5 gives 64, and 1.5 would give 192 but is capped at 128.
int mixVolume(float v) {
  if (!(v > 0)) return 0;  // NaN too
  return std::min(MIX_MAX_VOLUME, int(std::lround(v * MIX_MAX_VOLUME)));
}

}  // namespace

Mixer::Mixer(std::filesystem::path contentDir, Options options)
    : contentDir_(std::move(contentDir)), options_(options) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warnOnce(std::string("no audio device (") + SDL_GetError() + "); the game stays silent");
    return;
  }
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kDeviceSamples) != 0) {
    warnOnce(std::string("no audio device (") + Mix_GetError() + "); the game stays silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Uint16 format = 0;
  int channels = 0;
  // The device may have settled on another rate or layout than requested, so songs are rendered at
  // the rate read back here.
  Mix_QuerySpec(&rate_, &format, &channels);
  deviceFormat_ = format == AUDIO_S16SYS && channels == 2;
  channels_.resize(Mix_AllocateChannels(kFirstChannels));
  worker_ = std::make_unique<Worker>();
}

Mixer::~Mixer() {
  // Jobs write to done_ through this object, so the worker goes first; channels are then halted
  // before the chunks they read are freed.
  worker_.reset();
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, c] : clips_)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::warnOnce(const std::string& what) {
  if (warned_.insert(what).second) std::cerr << "marisot: " << what << "\n";
}

// A failed load stays in the map with neither chunk nor pending set, so later requests return null
// without going back to the disk.
Mixer::Clip* Mixer::clip(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) it = clips_.emplace(name, loadClip(name)).first;
  Clip& c = it->second;
  c.lastUsed = ++uses_;
  return c.chunk || c.pending ? &c : nullptr;
}

Mix_Chunk* Mixer::toChunk(Clip& c, std::vector<std::int16_t> samples, int rate) {
  ++rendered_;
  Mix_Chunk* chunk = nullptr;
  if (deviceFormat_ && rate == rate_) {
    // The chunk made below points into this vector instead of copying it, so pcm must outlive the
    // chunk and never be resized. Moving a Clip into the map keeps the buffer's address; copying
    // one would leave the copy's chunk pointing at the original's samples.
    c.pcm = std::move(samples);
    c.bytes = c.pcm.size() * sizeof(std::int16_t);
    chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), Uint32(c.bytes));
  } else {
    // As a WAV in memory, SDL_mixer converts it to the device's format for us.
    synth::Pcm pcm;
    pcm.sampleRate = rate;
    pcm.samples = std::move(samples);
    std::vector<uint8_t> wav = synth::encodeWav(pcm);
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (chunk) c.bytes = chunk->alen;
  }
  return chunk;
}

Mixer::Clip Mixer::loadClip(const std::string& name) {
  Clip c;
  auto dir = contentDir_ / "sound";
  auto song = dir / (name + ".song");
  std::error_code ec;
  if (std::filesystem::exists(song, ec)) {
    auto loaded = synth::loadSong(song);
    if (auto* err = std::get_if<synth::ParseError>(&loaded)) {
      warnOnce(song.string() + ":" + std::to_string(err->line) + ": " + err->message);
      return c;
    }
    synth::Song parsed = std::move(std::get<synth::Song>(loaded));
    if (parsed.seconds() > options_.backgroundSeconds && worker_) {
      c.pending = true;
      // The job owns its name, song and rate, and takes the lock only to append the result, so
      // update() never waits for a render.
      worker_->post([this, name, parsed = std::move(parsed), rate = rate_] {
        synth::Pcm pcm = synth::render(parsed, rate, kBackgroundThreads);
        std::lock_guard lock(renderedMutex_);
        done_.push_back({name, std::move(pcm.samples), rate});
      });
      return c;
    }
    c.chunk = toChunk(c, synth::render(parsed, rate_).samples, rate_);
    if (!c.chunk) warnOnce("cannot load sound " + song.string() + ": " + Mix_GetError());
    return c;
  }
  auto wav = dir / (name + ".wav");
  if (std::filesystem::exists(wav, ec)) {
    c.chunk = Mix_LoadWAV(wav.string().c_str());
    if (c.chunk)
      c.bytes = c.chunk->alen;
    else
      warnOnce("cannot load sound " + wav.string() + ": " + Mix_GetError());
    return c;
  }
  warnOnce("missing sound \"" + name + "\" in " + dir.string());
  return c;
}

bool Mixer::update() {
  if (!open_) return false;
  std::vector<Rendered> done;
  {
    std::lock_guard lock(renderedMutex_);
    done.swap(done_);
  }
  for (Rendered& r : done) {
    // The entry is still there: eviction skips clips without a chunk, which covers pending ones.
    Clip& c = clips_[r.name];
    c.pending = false;
    c.chunk = toChunk(c, std::move(r.samples), r.rate);
    if (!c.chunk) warnOnce("cannot load sound " + r.name + ": " + Mix_GetError());
    for (int ch = 0; ch < int(channels_.size()); ++ch) {
      Channel& channel = channels_[ch];
      if (channel.waitingFor != r.name) continue;
      channel.waitingFor.clear();
      if (c.chunk) {
        // A one-shot whose render failed gives its channel back below, while a play channel stays
        // with its source.
        start(ch, c.chunk, channel.loop);
      } else if (!channel.play) {
        channel = {};
      }
    }
  }
  // What plays changes through the calls below, or as a sound ends on its own: between such calls the
  // channels are looked at twice a second, not every frame.
  if (!done.empty()) playChanged_ = true;
  // With nothing changed, 29 calls return here and the 30th checks the budget, which catches
  // sounds that ended by themselves.
  if (!playChanged_ && ++updatesUnchecked_ < kUpdatesUnchecked) return false;
  playChanged_ = false;
  updatesUnchecked_ = 0;
  return keepWithinBudget();
}

void Mixer::waitForClips() {
  if (worker_) worker_->waitIdle();
  update();
}

std::size_t Mixer::clipBytes() const {
  std::size_t sum = 0;
  for (auto& [name, c] : clips_) sum += c.bytes;
  return sum;
}

// Evicts idle clips, oldest use first, until the total fits. With a 4 MB budget, a playing 5 MB
// song and two idle 2 MB clips, 9 MB drops to 7 and then 5; the song stays although the total is
// still over.
bool Mixer::keepWithinBudget() {
  std::size_t held = clipBytes();
  if (held <= options_.budget) return false;
  // Checked every frame while a long song plays past the budget: nothing is allocated until a clip goes.
  busy_.clear();
  // Mix_GetChunk can still report a chunk after it has finished, so Mix_Playing decides what
  // counts as busy.
  for (int ch = 0; ch < int(channels_.size()); ++ch)
    if (Mix_Playing(ch)) busy_.push_back(Mix_GetChunk(ch));
  auto isIdle = [&](const Clip& c) { return c.chunk && std::find(busy_.begin(), busy_.end(), c.chunk) == busy_.end(); };
  if (std::none_of(clips_.begin(), clips_.end(), [&](auto& named) { return isIdle(named.second); })) return false;
  std::vector<std::pair<std::uint64_t, std::string>> idle;
  for (auto& [name, c] : clips_)
    if (isIdle(c)) idle.emplace_back(c.lastUsed, name);
  std::sort(idle.begin(), idle.end());
  bool freed = false;
  for (auto& [used, name] : idle) {
    if (held <= options_.budget) break;
    freed = true;
    auto it = clips_.find(name);
    held -= it->second.bytes;
    // The chunk goes before the erase, which releases the samples it may point at.
    Mix_FreeChunk(it->second.chunk);
    clips_.erase(it);  // made again when next played
  }
  return freed;
}

void Mixer::start(int ch, Mix_Chunk* chunk, bool loop) { Mix_PlayChannel(ch, chunk, loop ? -1 : 0); }

// A finished one-shot's channel counts as free with no explicit release, but one waiting for its
// render is reserved although silent. When none is free the pool doubles, 16 to 32 and so on up to
// 256, and the first new channel is returned; -1 means none could be had.
int Mixer::freeChannel() {
  for (int ch = 0; ch < int(channels_.size()); ++ch)
    if (!channels_[ch].play && channels_[ch].waitingFor.empty() && !Mix_Playing(ch)) return ch;
  if (int(channels_.size()) >= kMaxChannels) return -1;
  int first = int(channels_.size());
  channels_.resize(Mix_AllocateChannels(std::min(kMaxChannels, first * 2)));
  return first < int(channels_.size()) ? first : -1;
}

int Mixer::playChannel(int source) {
  for (int ch = 0; ch < int(channels_.size()); ++ch)
    if (channels_[ch].play && channels_[ch].source == source) return ch;
  int ch = freeChannel();
  if (ch >= 0) channels_[ch] = {source, true, {}, false};
  return ch;
}

void Mixer::oneShot(int source, const std::string& name, float volume) {
  if (!open_) return;
  playChanged_ = true;
  Clip* c = clip(name);
  if (!c) return;
  int ch = freeChannel();
  if (ch < 0) return;
  channels_[ch] = {source, false, c->chunk ? "" : name, false};
  // Volume belongs to the channel and outlasts a sound, so it is set on each reuse, and a clip
  // still being rendered will start at it.
  Mix_Volume(ch, mixVolume(volume));
  if (c->chunk) start(ch, c->chunk, false);
}

void Mixer::play(int source, const std::string& name, bool loop, float volume) {
  if (!open_) return;
  playChanged_ = true;
  Clip* c = clip(name);
  if (!c) return;
  int ch = playChannel(source);
  if (ch < 0) return;
  Mix_Volume(ch, mixVolume(volume));
  channels_[ch].loop = loop;
  if (c->chunk) {
    // Otherwise a song requested earlier would cut in on this clip once its render finished.
    channels_[ch].waitingFor.clear();
    start(ch, c->chunk, loop);
  } else {
    Mix_HaltChannel(ch);  // what it played before ends now, as it would for a ready clip
    channels_[ch].waitingFor = name;
  }
}

// Clearing waitingFor also cancels sounds not yet started; their render still completes and is
// cached. The play channel remains the source's, unlike in release().
void Mixer::stop(int source) {
  if (!open_) return;
  playChanged_ = true;
  for (int ch : channelsOf(source)) {
    Mix_HaltChannel(ch);
    channels_[ch].waitingFor.clear();
  }
}

void Mixer::setVolume(int source, float volume) {
  if (!open_) return;
  for (int ch : channelsOf(source)) Mix_Volume(ch, mixVolume(volume));
}

void Mixer::setListenerVolume(float volume) {
  if (!open_) return;
  Mix_MasterVolume(mixVolume(volume));
}

void Mixer::release(int source) {
  if (!open_) return;
  playChanged_ = true;
  for (int ch : channelsOf(source)) {
    Mix_HaltChannel(ch);
    channels_[ch] = {};
  }
}

// May include a one-shot's channel after its sound has ended, since the owner is recorded until
// the channel is reused or released.
std::vector<int> Mixer::channelsOf(int source) const {
  std::vector<int> out;
  for (int ch = 0; ch < int(channels_.size()); ++ch)
    if (channels_[ch].source == source) out.push_back(ch);
  return out;
}

}  // namespace plat::sdl
