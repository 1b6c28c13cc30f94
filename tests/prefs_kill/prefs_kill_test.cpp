// Starts prefs-writer many times and kills it with SIGKILL at a random moment; after each kill the file
// must load without being reported damaged and hold exactly k0..k(m-1) (value i under "ki") for some m.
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

pid_t spawnWriter(const fs::path& file) {
  std::string prog = PREFS_WRITER, path = file.string(), count = kCount;
  char* argv[] = {prog.data(), path.data(), count.data(), nullptr};
  pid_t pid = -1;
  if (::posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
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
