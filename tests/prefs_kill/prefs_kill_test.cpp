// Starts prefs-writer many times and kills it with SIGKILL at a random moment; after each kill the file
// must load without being reported damaged and hold exactly k0..k(m-1) (value i under "ki") for some m.
// Writing in frames (one save a frame), a kill loses no write of a frame already saved and never half a frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kRounds = 150;
constexpr const char* kCount = "100000000";  // more than any round gets through

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it however the test ends.
class TempDir {
 public:
  TempDir() {
    const char* t = std::getenv("TMPDIR");
    std::string pattern = std::string(t && *t ? t : "/tmp") + "/prefs_kill-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// With `perFrame`, the writer's standard output goes to `out`.
pid_t spawnWriter(const fs::path& file, const std::string& perFrame = "", int out = -1) {
  std::string prog = PREFS_WRITER, path = file.string(), count = kCount, per = perFrame;
  char* argv[] = {prog.data(), path.data(), count.data(), per.empty() ? nullptr : per.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
  pid_t pid = -1;
  const int e = ::posix_spawn(&pid, prog.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return e == 0 ? pid : -1;
}

// The keys k0..k(m-1) with their values and nothing else: m, or -1 (with a failure) when they are not.
long prefixLength(const plat::PreferenceStore& store) {
  const auto& values = store.values();
  const long m = static_cast<long>(values.size());
  for (long i = 0; i < m; ++i) {
    const std::string key = "k" + std::to_string(i);
    auto it = values.find(key);
    if (it == values.end() || it->second.isFloat || it->second.i != i) {
      ADD_FAILURE() << "hole or wrong value at " << key << " with " << m << " keys";
      return -1;
    }
  }
  return m;
}

bool hasTemp(const fs::path& dir) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().filename().string().rfind("prefs.tmp-", 0) == 0) return true;
  return false;
}

}  // namespace

TEST(PrefsKill, AKilledWriterLeavesTheOldOrTheNewFile) {
  const TempDir tempDir;
  const fs::path& root = tempDir.path();
  ASSERT_FALSE(root.empty());
  std::mt19937 rng(std::random_device{}());
  fs::path dir;
  int roundsWithKeys = 0, roundsWithTemp = 0, fresh = 0;
  long maxM = 0;
  const auto start = std::chrono::steady_clock::now();

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Mostly a new installation; every third round the writer starts over an existing file.
    if (round % 3 != 2 || dir.empty()) {
      dir = root / ("r" + std::to_string(round));
      fs::create_directory(dir);
      ++fresh;
    }
    const fs::path file = dir / "prefs";
    const bool existed = fs::exists(file);
    bool appeared = false;
    const pid_t pid = spawnWriter(file);
    ASSERT_GT(pid, 0) << "cannot start " << PREFS_WRITER;
    if (round % 2 == 0) {
      // Anywhere from start-up on, loading included.
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 15000));
    } else {
      // Once the writer is writing (the file is there, or has been replaced), then a little later.
      const auto deadline = std::chrono::steady_clock::now() + 2s;
      while (!existed && !fs::exists(file) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100us);
      appeared = !existed && fs::exists(file);
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 5000));
    }
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Killed, not finished nor failed (it had far more to write than time to write it).
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    if (hasTemp(dir)) ++roundsWithTemp;

    std::ostringstream warn;
    plat::PreferenceStore store(file, &warn);
    ASSERT_EQ(warn.str(), "") << "after the kill the store reported: " << warn.str();
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      ASSERT_EQ(name, "prefs") << "unexpected file left beside the store";  // no aside, no temp left
    }
    const auto& values = store.values();
    const long m = static_cast<long>(values.size());
    for (long i = 0; i < m; ++i) {
      const std::string key = "k" + std::to_string(i);
      auto it = values.find(key);
      ASSERT_NE(it, values.end()) << "hole at " << key << " with " << m << " keys";
      ASSERT_FALSE(it->second.isFloat) << key;
      ASSERT_EQ(it->second.i, i) << key;
    }
    if (appeared) {
      ASSERT_GT(m, 0) << "the file had appeared, so k0 at least is in it";
    }
    if (m > 0) ++roundsWithKeys;
    maxM = std::max(maxM, m);
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d rounds (%d fresh) in %.2f s: %d left keys (up to %ld), %d killed with a temporary file\n", kRounds,
              fresh, seconds, roundsWithKeys, maxM, roundsWithTemp);
  EXPECT_GE(roundsWithKeys, kRounds / 4);  // the file is written to, not only started
}

TEST(PrefsKill, AKilledFrameLosesNoEarlierFrame) {
  constexpr int kFrameRounds = 60;
  constexpr long kPerFrame = 7;
  const TempDir tempDir;
  ASSERT_FALSE(tempDir.path().empty());
  std::mt19937 rng(std::random_device{}());
  int roundsWithFrames = 0;
  for (int round = 0; round < kFrameRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path dir = tempDir.path() / ("f" + std::to_string(round));
    fs::create_directory(dir);
    const fs::path file = dir / "prefs";
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = spawnWriter(file, std::to_string(kPerFrame), pipeFds[1]);
    ::close(pipeFds[1]);
    ASSERT_GT(pid, 0) << "cannot start " << PREFS_WRITER;
    // Once the writer has saved a frame (its first report), then a little later: a slow start-up (the
    // sanitizer build) still leaves it killed amid its frames.
    std::string said;
    char buf[4096];
    if (ssize_t got = ::read(pipeFds[0], buf, sizeof buf); got > 0) said.append(buf, static_cast<std::size_t>(got));
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 5000));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // The last frame the writer reported saved before it died.
    for (ssize_t got; (got = ::read(pipeFds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    long saved = 0;
    std::istringstream lines(said);
    for (std::string l; std::getline(lines, l) && lines.good();) saved = std::stol(l);

    std::ostringstream warn;
    plat::PreferenceStore store(file, &warn);
    ASSERT_EQ(warn.str(), "") << "after the kill the store reported: " << warn.str();
    const long m = prefixLength(store);
    ASSERT_GE(m, 0);
    EXPECT_EQ(m % kPerFrame, 0) << m << " keys: a frame reached the disk in part";
    EXPECT_GE(m, saved * kPerFrame) << "frame " << saved << " was reported saved";
    if (saved > 0) ++roundsWithFrames;
  }
  EXPECT_EQ(roundsWithFrames, kFrameRounds);  // each round was killed after a frame was saved
}
