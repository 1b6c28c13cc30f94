#pragma once
// Sound through SDL_mixer. Each source owns channels: one for what it plays (music or a looping
// sound) and any free ones for its one-shots, so that stopping a source silences all of them.
// Clips are content/sound/<name>.song (rendered by the synthesizer) or .wav, loaded on first use and
// kept. Without an audio device the mixer warns once and stays silent.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"

struct Mix_Chunk;

namespace plat::sdl {

class Mixer : public plat::AudioOut {
 public:
  explicit Mixer(std::filesystem::path contentDir);
  ~Mixer() override;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  void oneShot(int source, const std::string& clip, float volume) override;
  void play(int source, const std::string& clip, bool loop, float volume) override;
  void stop(int source) override;
  void setVolume(int source, float volume) override;
  void setListenerVolume(float volume) override;
  void release(int source) override;

  bool silent() const { return !open_; }
  // The mixer channels the source holds now (its play channel and the channels of its one-shots).
  std::vector<int> channelsOf(int source) const;

 private:
  struct Channel {
    int source = -1;    // -1: free
    bool play = false;  // the source's play channel, kept until the source is released
  };

  Mix_Chunk* clip(const std::string& name);
  Mix_Chunk* loadClip(const std::string& name);
  int freeChannel();
  int playChannel(int source);
  void warnOnce(const std::string& what);

  std::filesystem::path contentDir_;
  bool open_ = false;
  std::vector<Channel> channels_;
  std::map<std::string, Mix_Chunk*> clips_;  // a missing clip is kept as null, so it warns once
  std::set<std::string> warned_;
};

}  // namespace plat::sdl
