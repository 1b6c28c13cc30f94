#include "platform/backends/sdl/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <variant>

#include "platform/synth/synth.h"

namespace plat::sdl {
namespace {

constexpr int kRate = 44100;
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;  // past this a one-shot is dropped rather than growing without end

int mixVolume(float v) {
  if (!(v > 0)) return 0;  // NaN too
  return std::min(MIX_MAX_VOLUME, int(std::lround(v * MIX_MAX_VOLUME)));
}

}  // namespace

Mixer::Mixer(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warnOnce(std::string("no audio device (") + SDL_GetError() + "); the game stays silent");
    return;
  }
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    warnOnce(std::string("no audio device (") + Mix_GetError() + "); the game stays silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  channels_.resize(Mix_AllocateChannels(kFirstChannels));
}

Mixer::~Mixer() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : clips_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::warnOnce(const std::string& what) {
  if (warned_.insert(what).second) std::cerr << "marisot: " << what << "\n";
}

Mix_Chunk* Mixer::clip(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  Mix_Chunk* chunk = loadClip(name);
  clips_[name] = chunk;
  return chunk;
}

Mix_Chunk* Mixer::loadClip(const std::string& name) {
  auto dir = contentDir_ / "sound";
  auto song = dir / (name + ".song");
  std::error_code ec;
  if (std::filesystem::exists(song, ec)) {
    int rate = kRate;
    Mix_QuerySpec(&rate, nullptr, nullptr);
    auto rendered = synth::renderFile(song, rate);
    if (auto* err = std::get_if<synth::ParseError>(&rendered)) {
      warnOnce(song.string() + ":" + std::to_string(err->line) + ": " + err->message);
      return nullptr;
    }
    // As a WAV in memory, SDL_mixer converts it to the device's format for us.
    std::vector<uint8_t> wav = synth::encodeWav(std::get<synth::Pcm>(rendered));
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) warnOnce("cannot load sound " + song.string() + ": " + Mix_GetError());
    return chunk;
  }
  auto wav = dir / (name + ".wav");
  if (std::filesystem::exists(wav, ec)) {
    Mix_Chunk* chunk = Mix_LoadWAV(wav.string().c_str());
    if (!chunk) warnOnce("cannot load sound " + wav.string() + ": " + Mix_GetError());
    return chunk;
  }
  warnOnce("missing sound \"" + name + "\" in " + dir.string());
  return nullptr;
}

int Mixer::freeChannel() {
  for (int ch = 0; ch < int(channels_.size()); ++ch)
    if (!channels_[ch].play && !Mix_Playing(ch)) return ch;
  if (int(channels_.size()) >= kMaxChannels) return -1;
  int first = int(channels_.size());
  channels_.resize(Mix_AllocateChannels(std::min(kMaxChannels, first * 2)));
  return first < int(channels_.size()) ? first : -1;
}

int Mixer::playChannel(int source) {
  for (int ch = 0; ch < int(channels_.size()); ++ch)
    if (channels_[ch].play && channels_[ch].source == source) return ch;
  int ch = freeChannel();
  if (ch >= 0) channels_[ch] = {source, true};
  return ch;
}

void Mixer::oneShot(int source, const std::string& name, float volume) {
  if (!open_) return;
  Mix_Chunk* chunk = clip(name);
  if (!chunk) return;
  int ch = freeChannel();
  if (ch < 0) return;
  channels_[ch] = {source, false};
  Mix_Volume(ch, mixVolume(volume));
  Mix_PlayChannel(ch, chunk, 0);
}

void Mixer::play(int source, const std::string& name, bool loop, float volume) {
  if (!open_) return;
  Mix_Chunk* chunk = clip(name);
  if (!chunk) return;
  int ch = playChannel(source);
  if (ch < 0) return;
  Mix_Volume(ch, mixVolume(volume));
  Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
}

void Mixer::stop(int source) {
  if (!open_) return;
  for (int ch : channelsOf(source)) Mix_HaltChannel(ch);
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
  for (int ch : channelsOf(source)) {
    Mix_HaltChannel(ch);
    channels_[ch] = {};
  }
}

std::vector<int> Mixer::channelsOf(int source) const {
  std::vector<int> out;
  for (int ch = 0; ch < int(channels_.size()); ++ch)
    if (channels_[ch].source == source) out.push_back(ch);
  return out;
}

}  // namespace plat::sdl
