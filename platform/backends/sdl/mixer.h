#pragma once
// Sound through SDL_mixer. Each source owns channels: one for what it plays (music or a looping
// sound) and any free ones for its one-shots, so that stopping a source silences all of them.
// Clips are content/sound/<name>.song (rendered by the synthesizer) or .wav, loaded on first use. A
// long song is rendered in the background: its channel is taken at once and starts when the samples
// are ready, so no frame waits for music. Clips no channel plays are freed past a byte budget, the
// least recently played first. Without an audio device the mixer warns once and stays silent.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/sdl/worker.h"

struct Mix_Chunk;

namespace plat::sdl {

class Mixer : public plat::AudioOut {
 public:
  struct Options {
    std::size_t budget = 4u << 20;  // bytes of samples kept, beyond what plays (a song is 5-7 MB)
    double backgroundSeconds = 1;   // songs longer than this are rendered in the background
  };
  explicit Mixer(std::filesystem::path contentDir) : Mixer(std::move(contentDir), Options{}) {}
  Mixer(std::filesystem::path contentDir, Options options);
  ~Mixer() override;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  void oneShot(int source, const std::string& clip, float volume) override;
  void play(int source, const std::string& clip, bool loop, float volume) override;
  void stop(int source) override;
  void setVolume(int source, float volume) override;
  void setListenerVolume(float volume) override;
  void release(int source) override;

  // Once a frame: starts what waited for songs rendered since, and keeps the clips within the budget.
  // True if clips were freed.
  bool update();
  // Waits for every song being rendered, then updates.
  void waitForClips();

  bool silent() const { return !open_; }
  // The mixer channels the source holds now (its play channel and the channels of its one-shots).
  std::vector<int> channelsOf(int source) const;
  std::size_t renderedCount() const { return rendered_; }  // songs rendered so far
  std::size_t clipBytes() const;                           // samples held now
  bool waiting(int channel) const { return !channels_.at(channel).waitingFor.empty(); }

 private:
  struct Channel {
    int source = -1;         // -1: free
    bool play = false;       // the source's play channel, kept until the source is released
    std::string waitingFor;  // the clip it starts once rendered
    bool loop = false;
  };
  struct Clip {
    Mix_Chunk* chunk = nullptr;     // null: missing, or not rendered yet
    std::vector<std::int16_t> pcm;  // the samples the chunk plays, when they are the device's format
    std::size_t bytes = 0;
    bool pending = false;
    std::uint64_t lastUsed = 0;
  };
  struct Rendered {
    std::string name;
    std::vector<std::int16_t> samples;
    int rate = 0;
  };

  Clip* clip(const std::string& name);  // null when missing; a pending clip has no chunk yet
  Clip loadClip(const std::string& name);
  Mix_Chunk* toChunk(Clip& clip, std::vector<std::int16_t> samples, int rate);
  void start(int channel, Mix_Chunk* chunk, bool loop);
  bool keepWithinBudget();
  int freeChannel();
  int playChannel(int source);
  void warnOnce(const std::string& what);

  std::filesystem::path contentDir_;
  Options options_;
  bool open_ = false;
  int rate_ = 44100;
  bool deviceFormat_ = false;  // 16-bit stereo: songs play from their own samples, not a converted copy
  std::vector<Channel> channels_;
  std::map<std::string, Clip> clips_;  // a missing clip is kept without a chunk, so it warns once
  std::set<std::string> warned_;
  std::size_t rendered_ = 0;
  std::uint64_t uses_ = 0;
  std::vector<Mix_Chunk*> busy_;  // the chunks playing, kept for its storage
  bool playChanged_ = true;       // since the budget was last kept
  int updatesUnchecked_ = 0;

  std::mutex renderedMutex_;
  std::vector<Rendered> done_;
  std::unique_ptr<Worker> worker_;  // last, so that it stops before what its jobs touch goes
};

}  // namespace plat::sdl
