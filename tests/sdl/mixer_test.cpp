// The mixer on SDL's dummy audio driver: which channels a source holds, and what stop, volume and
// release do to them.
#include "platform/backends/sdl/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A mono 16-bit WAV of a quiet tone, long enough to be still playing whenever the test looks.
void writeTone(const fs::path& file, int seconds) {
  // Thirty seconds at this rate make 240,000 samples, or 480,000 bytes. The sine steps 0.2 radians
  // a sample, about 255 Hz, and peaks at 2000 of the 32767 that 16 bits allow.
  const int rate = 8000;
  std::vector<int16_t> samples(std::size_t(rate) * seconds);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(2000 * std::sin(i * 0.2));
  // WAV header numbers are little-endian, so they are put together byte by byte, lowest first.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  uint32_t bytes = uint32_t(samples.size() * 2);
  std::ofstream out(file, std::ios::binary);
  // The RIFF size counts what follows its own field: 36 bytes of header and then the samples. With
  // two bytes to a mono sample, the byte rate is twice the sample rate and a block is 2 bytes.
  out << "RIFF" << u32(36 + bytes) << "WAVEfmt " << u32(16) << u16(1) << u16(1) << u32(rate) << u32(rate * 2) << u16(2)
      << u16(16) << "data" << u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this when audio starts, so it must be set before a test builds its mixer. It
    // overwrites the old value because the last test leaves another driver name behind.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir_ = fs::temp_directory_path() / ("marisot-mixer-" + std::to_string(getpid()));
    fs::create_directories(dir_ / "sound");
    writeTone(dir_ / "sound" / "tone.wav", 30);
    // Twenty seconds of one held note, for the synthesizer's path.
    std::ofstream(dir_ / "sound" / "drone.song") << "tempo 60\ninstrument hum\n  wave sine\nend\n"
                                                 << "track drone hum\n  ( C4:w )x5\nend\n";
  }
  // Runs after the test body, so the mixers, which are locals there, are gone before their files
  // are.
  void TearDown() override { fs::remove_all(dir_); }

  static bool anyPlaying(const std::vector<int>& channels) {
    for (int ch : channels)
      if (Mix_Playing(ch)) return true;
    return false;
  }
  static bool allPlaying(const std::vector<int>& channels) {
    for (int ch : channels)
      if (!Mix_Playing(ch)) return false;
    // A source with no channels must not pass as playing.
    return !channels.empty();
  }

  fs::path dir_;
};

TEST_F(MixerTest, StopEndsTheSourcesMusicAndOneShotsOnly) {
  plat::sdl::Mixer mixer(dir_);
  ASSERT_FALSE(mixer.silent());
  mixer.play(1, "drone", true, 1);
  mixer.oneShot(1, "tone", 1);
  mixer.oneShot(1, "drone", 1);
  mixer.oneShot(2, "tone", 1);
  // One channel for play() and one for each of the two one-shots make three. The numbers are kept
  // here so that the same channels can be looked at after stop().
  std::vector<int> mine = mixer.channelsOf(1), other = mixer.channelsOf(2);
  ASSERT_EQ(mine.size(), 3u);
  ASSERT_EQ(other.size(), 1u);
  mixer.waitForClips();  // the drone renders in the background
  ASSERT_TRUE(allPlaying(mine));

  mixer.stop(1);
  EXPECT_FALSE(anyPlaying(mine));
  EXPECT_TRUE(allPlaying(other));

  // Playing again takes the source's own channel back, not a new one.
  mixer.play(1, "tone", false, 1);
  std::vector<int> again = mixer.channelsOf(1);
  EXPECT_EQ(again.size(), 3u);
  // The source still holds three channels after stop(), but only the one play() took back sounds.
  EXPECT_EQ(std::count_if(again.begin(), again.end(), [](int ch) { return Mix_Playing(ch) != 0; }), 1);

  mixer.release(1);
  EXPECT_TRUE(mixer.channelsOf(1).empty());
  // channelsOf(1) is empty after release(), so the list taken earlier is what shows that the
  // channels fell silent.
  EXPECT_FALSE(anyPlaying(again));
  EXPECT_TRUE(allPlaying(other));
}

TEST_F(MixerTest, ALongSongIsRenderedOnceInTheBackgroundAndStartsWhenReady) {
  plat::sdl::Mixer mixer(dir_);
  mixer.play(1, "drone", true, 1);
  mixer.play(2, "drone", true, 1);  // asked for again while it renders
  std::vector<int> ch1 = mixer.channelsOf(1), ch2 = mixer.channelsOf(2);
  ASSERT_EQ(ch1.size(), 1u);
  ASSERT_EQ(ch2.size(), 1u);
  EXPECT_TRUE(mixer.waiting(ch1[0]));  // play() returned before the samples were in
  EXPECT_FALSE(Mix_Playing(ch1[0]));
  mixer.waitForClips();
  // Two sources asked for the song, yet it was rendered once and both play it.
  EXPECT_EQ(mixer.renderedCount(), 1u);
  EXPECT_TRUE(allPlaying(ch1));
  EXPECT_TRUE(allPlaying(ch2));
  EXPECT_FALSE(mixer.waiting(ch1[0]));
}

TEST_F(MixerTest, ASongStoppedBeforeItIsReadyNeverStarts) {
  plat::sdl::Mixer mixer(dir_);
  mixer.play(1, "drone", true, 1);
  std::vector<int> mine = mixer.channelsOf(1);
  mixer.stop(1);
  mixer.waitForClips();
  EXPECT_FALSE(anyPlaying(mine));
}

TEST_F(MixerTest, SongsNothingPlaysAreFreedPastTheBudget) {
  plat::sdl::Mixer::Options small;
  // Any clip is larger than this, so a song stays only while something plays it.
  small.budget = 1;  // nothing idle is kept
  plat::sdl::Mixer mixer(dir_, small);
  mixer.play(1, "drone", false, 1);
  mixer.waitForClips();
  EXPECT_GT(mixer.clipBytes(), 0u);  // playing: kept
  mixer.stop(1);
  // The order matters: stop() leaves the song idle, and the bytes are checked only after update()
  // has had its turn.
  mixer.update();
  EXPECT_EQ(mixer.clipBytes(), 0u);
  mixer.play(1, "drone", false, 1);  // made again when played again
  mixer.waitForClips();
  EXPECT_TRUE(allPlaying(mixer.channelsOf(1)));
}

TEST_F(MixerTest, ManyOneShotsGetChannelsOfTheirOwn) {
  plat::sdl::Mixer mixer(dir_);
  // SDL_mixer starts with 8 channels, so 40 sounds at once need more to be allocated. The tone
  // lasts long enough that the first still plays when the last begins.
  for (int i = 0; i < 40; ++i) mixer.oneShot(7, "tone", 1);
  std::vector<int> mine = mixer.channelsOf(7);
  EXPECT_EQ(mine.size(), 40u);
  EXPECT_TRUE(allPlaying(mine));
  mixer.stop(7);
  EXPECT_FALSE(anyPlaying(mine));
}

TEST_F(MixerTest, VolumesReachEveryChannelOfTheSource) {
  plat::sdl::Mixer mixer(dir_);
  mixer.play(1, "tone", true, 1);
  mixer.oneShot(1, "tone", 1);
  mixer.oneShot(2, "tone", 1);
  struct Case {
    float volume;
    int mix;
  };
  // SDL_mixer's scale ends at 128, so 0.5 gives 64 and 2 is held at 128. The -1 comes after a full
  // volume on purpose: Mix_Volume takes a negative number as a question and changes nothing, so
  // without clamping to 0 the channels would still read 128.
  for (Case c : {Case{0.5f, 64}, Case{0, 0}, Case{1, 128}, Case{2, 128}, Case{-1, 0}}) {
    mixer.setVolume(1, c.volume);
    for (int ch : mixer.channelsOf(1)) EXPECT_EQ(Mix_Volume(ch, -1), c.mix) << c.volume;
    for (int ch : mixer.channelsOf(2)) EXPECT_EQ(Mix_Volume(ch, -1), 128) << c.volume;
  }
  mixer.setListenerVolume(0.25f);
  // The listener's volume is the master volume, apart from the channels' own: 0.25 of 128 is 32.
  EXPECT_EQ(Mix_MasterVolume(-1), 32);
}

TEST_F(MixerTest, NoDeviceOrNoClipMeansSilenceNotFailure) {
  {
    // The inner block ends this mixer before the driver name changes, so the next one starts audio
    // under the new name.
    plat::sdl::Mixer mixer(dir_);
    mixer.oneShot(1, "no such sound", 1);
    mixer.play(1, "no such sound", true, 1);
    EXPECT_TRUE(mixer.channelsOf(1).empty());
  }
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  plat::sdl::Mixer mixer(dir_);
  EXPECT_TRUE(mixer.silent());
  // With no device each of these calls must simply return, and the source ends up holding no
  // channels even for a sound that exists.
  mixer.play(1, "tone", true, 1);
  mixer.oneShot(1, "tone", 1);
  mixer.setVolume(1, 0.5f);
  mixer.setListenerVolume(0.5f);
  mixer.stop(1);
  mixer.release(1);
  EXPECT_TRUE(mixer.channelsOf(1).empty());
}

}  // namespace
