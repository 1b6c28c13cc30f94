// The preference store: round trips, wrong types, damaged files set aside, failed writes, the default path.
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using plat::PreferenceStore;

namespace {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at the end of the test.
class TempDir {
 public:
  // An empty TMPDIR is treated like an unset one, so the folder then goes under /tmp instead of
  // the root folder.
  TempDir() {
    const char* t = std::getenv("TMPDIR");
    std::string pattern = std::string(t && *t ? t : "/tmp") + "/prefs_test-XXXXXX";
    // mkdtemp writes the chosen name over the six X's inside pattern itself. It therefore needs a
    // writable buffer, and path_ can be taken from pattern only after the call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload is used because an exception thrown from a destructor would end the
    // whole test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A file that can't be opened reads as an empty string, the same as an empty file; nothing is
// thrown.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is flushed and closed when the function returns, so a store opened on the next line
// sees all the bytes. Binary mode keeps line ends as given.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// directory_iterator gives entries in no fixed order, so the names are sorted to be comparable
// with an expected list.
std::vector<std::string> listDir(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// rfind with position 0 can match only at the start, which makes it a "starts with" test. Both the
// number of files and their bytes are checked through this list.
std::vector<fs::path> asideFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.damaged-", 0) == 0) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// The common reflected CRC-32, worked out bit by bit and apart from the store's code, so the tests
// check the file format and not just that the store agrees with itself. Empty input gives 0, and
// "123456789" gives cbf43926.
std::uint32_t crc32(const std::string& data) {
  std::uint32_t c = 0xFFFFFFFFu;
  // The bytes have to be unsigned: with a signed char, a byte of 0x80 or more would be
  // sign-extended and would flip the upper 24 bits of c too.
  for (unsigned char b : data) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// A file with the given body (entries) and a correct trailer for `count`.
std::string withTrailer(const std::string& body, std::size_t count) {
  // The longest trailer takes 34 characters and a NUL (4 for "end ", up to 20 digits, a space, 8
  // hex digits, a newline), so it always fits. The checksum covers the header and the entries but
  // not the trailer, and body must end in a newline so that the trailer gets its own line.
  char t[64];
  std::snprintf(t, sizeof t, "end %zu %08x\n", count, static_cast<unsigned>(crc32(body)));
  return body + t;
}

long lineCount(const std::ostringstream& s) {
  const std::string text = s.str();
  return std::count(text.begin(), text.end(), '\n');
}

// Compares the stored bytes because == is too loose for a round trip: it calls -0.0 and 0.0 equal.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Restores an environment variable when it goes out of scope.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    // The value is copied into a string, since the pointer from getenv may no longer be valid
    // after a later setenv.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Kept as a pointer and not copied, so the name must outlive the guard; the tests pass string
  // literals.
  const char* name_;
  // Empty optional means the variable was unset, which the destructor tells apart from one set to
  // an empty string.
  std::optional<std::string> old_;
};

// Keys that strain the line format: some differ only in case or in spaces, some hold line breaks
// or control bytes, and some look like an escape, an entry, the header or the trailer. They must
// all be distinct, because the round trip test adds their number to the expected size. The key
// with a NUL inside gives its length (3 + 1 + 4 = 8), or it would end at "nul".
const std::vector<std::string>& oddKeys() {
  static const std::vector<std::string> keys = {
      "Choice 9",
      "choice 9",
      "CHOICE 9",
      "",
      " leading",
      "trailing ",
      "  ",
      "tab\there",
      "new\nline",
      "cr\rhere",
      "back\\slash",
      "\\x41 literal",
      "\\",
      "\\x",
      "\\x4",
      "ümlaut ✓ 音",
      std::string("nul\0byte", 8),
      "\x01\x1f\x7f",
      "= : # ; \"'",
      "end 3 00000000",
      "i 5 x",
      "f 1 y",
      "marisot-prefs 1",
  };
  return keys;
}

}  // namespace

TEST(Prefs, RoundTripIntsAndFloatsThroughANewStore) {
  TempDir dir;
  const fs::path file = dir / "prefs";
  const std::vector<std::pair<std::string, int>> ints = {{"zero", 0},
                                                         {"one", 1},
                                                         {"minus", -1},
                                                         {"neg", -123456},
                                                         {"min", std::numeric_limits<int>::min()},
                                                         {"max", std::numeric_limits<int>::max()}};
  // Covers both signs, the limits, a subnormal, the infinities and values with no exact decimal
  // form. 16777217 needs 25 significant bits and a float has 24, so the value really stored and
  // compared is 16777216.
  const std::vector<std::pair<std::string, float>> floats = {
      {"Volume", 0.7f},
      {"Music", 0.4f},
      {"Full", 1.0f},
      {"tenth", 0.1f},
      {"third", 1.0f / 3.0f},
      {"pi", 3.14159265f},
      {"negzero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"smallnormal", std::numeric_limits<float>::min()},
      {"huge", std::numeric_limits<float>::max()},
      {"lowest", std::numeric_limits<float>::lowest()},
      {"eps", std::numeric_limits<float>::epsilon()},
      {"inf", std::numeric_limits<float>::infinity()},
      {"-inf", -std::numeric_limits<float>::infinity()},
      {"minus half", -0.5f},
      {"big int-like", 16777217.0f},
  };
  // Both stores warn into this stream, so the one check after the reload covers writing and
  // reading.
  std::ostringstream warn;
  {
    PreferenceStore store(file, &warn);
    EXPECT_TRUE(store.values().empty());
    for (const auto& [k, v] : ints) store.setInt(k, v);
    for (const auto& [k, v] : floats) store.setFloat(k, v);
    // NaN is not in the list above because it is unequal even to itself; it is checked with isnan
    // instead.
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    int n = 0;
    // Each key gets its own number, so two keys that were merged or swapped in the file would show
    // up as a wrong value.
    for (const auto& k : oddKeys()) store.setInt(k, 1000 + n++);
  }
  PreferenceStore again(file, &warn);
  EXPECT_EQ(warn.str(), "");
  EXPECT_EQ(again.file(), file);
  for (const auto& [k, v] : ints) EXPECT_EQ(again.getInt(k), v) << k;
  for (const auto& [k, v] : floats) {
    EXPECT_EQ(again.getFloat(k), v) << k;
    // The == check above would let a lost sign on "negzero" pass; this one does not.
    EXPECT_TRUE(sameBits(again.getFloat(k), v)) << k;
  }
  EXPECT_EQ(again.getFloat("Volume"), 0.7f);
  EXPECT_EQ(again.getFloat("Music"), 0.4f);
  EXPECT_EQ(again.getFloat("Full"), 1.0f);
  EXPECT_TRUE(std::signbit(again.getFloat("negzero")));
  EXPECT_TRUE(std::isnan(again.getFloat("nan")));
  int n = 0;
  for (const auto& k : oddKeys()) EXPECT_EQ(again.getInt(k), 1000 + n++) << "key [" << k << "]";
  // The 1 stands for "nan", which is in neither list: 6 + 16 + 1 + 23 = 46 entries. An extra or a
  // missing key fails here even if each lookup above succeeded.
  EXPECT_EQ(again.values().size(), ints.size() + floats.size() + 1 + oddKeys().size());
  // No temporary file is left behind, and nothing was set aside.
  EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"prefs"});
}

TEST(Prefs, RandomFloatBitPatternsRoundTrip) {
  TempDir dir;
  // The fixed seed gives the same bit patterns on every run, so a failure can be repeated.
  std::mt19937 rng(12345);
  std::vector<float> values;
  {
    PreferenceStore store(dir / "prefs");
    for (int i = 0; i < 300; ++i) {
      std::uint32_t bits = rng();
      float f;
      // memcpy reads the bits as a float without breaking the aliasing rules, as a pointer cast
      // would.
      std::memcpy(&f, &bits, sizeof f);
      // The text form need not carry a NaN's payload bits, so a NaN pattern is replaced by a plain
      // value that is exact in binary, such as 2.5 for i = 10. Infinities and subnormals stay in.
      if (std::isnan(f)) f = 0.25f * static_cast<float>(i);
      values.push_back(f);
    }
    // One write per key would rewrite the file 300 times; that is what the store does, and it is fast.
    for (std::size_t i = 0; i < values.size(); ++i) store.setFloat("f" + std::to_string(i), values[i]);
  }
  PreferenceStore again(dir / "prefs");
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_TRUE(sameBits(again.getFloat("f" + std::to_string(i)), values[i])) << values[i];
}

TEST(Prefs, MissingKeysAndWrongTypesReadZero) {
  TempDir dir;
  PreferenceStore store(dir / "prefs");
  EXPECT_EQ(store.getInt("nothing"), 0);
  EXPECT_EQ(store.getFloat("nothing"), 0.0f);
  store.setInt("count", 42);
  store.setFloat("volume", 0.7f);
  // The stored 42 is not converted to 42.0: a lookup with the wrong type reads as if the key were
  // missing.
  EXPECT_EQ(store.getFloat("count"), 0.0f);
  EXPECT_EQ(store.getInt("volume"), 0);
  EXPECT_EQ(store.getInt("Count"), 0);  // case counts
  EXPECT_EQ(store.getInt("count "), 0);

  // The same lookups after a reload show that the type of each entry is saved along with its
  // value.
  PreferenceStore again(dir / "prefs");
  EXPECT_EQ(again.getInt("count"), 42);
  EXPECT_EQ(again.getFloat("count"), 0.0f);
  EXPECT_EQ(again.getInt("volume"), 0);
  EXPECT_EQ(again.getFloat("volume"), 0.7f);
  EXPECT_EQ(again.getInt("nothing"), 0);
}

TEST(Prefs, AKeyCanChangeType) {
  TempDir dir;
  {
    PreferenceStore store(dir / "prefs");
    store.setInt("k", 5);
    store.setFloat("k", 2.5f);
    // Converting 2.5 would give 2, so the 0 shows that the int was replaced and that the float is
    // not read as an int.
    EXPECT_EQ(store.getInt("k"), 0);
    EXPECT_EQ(store.getFloat("k"), 2.5f);
  }
  PreferenceStore again(dir / "prefs");
  EXPECT_EQ(again.getInt("k"), 0);
  EXPECT_EQ(again.getFloat("k"), 2.5f);
  // A key names one entry whatever its type; setting the float did not leave the old int line
  // beside it in the file.
  EXPECT_EQ(again.values().size(), 1u);
}

TEST(Prefs, EveryWriteIsOnDiskAtOnce) {
  TempDir dir;
  PreferenceStore store(dir / "prefs");
  for (int i = 0; i < 5; ++i) {
    store.setInt("step", i);
    // A second store reads the file while the first is still open, so the value can't be waiting
    // for a flush or for the destructor.
    EXPECT_EQ(PreferenceStore(dir / "prefs").getInt("step"), i);
  }
}

TEST(Prefs, FileIsReadableTextWithHeaderAndTrailer) {
  TempDir dir;
  PreferenceStore store(dir / "prefs");
  store.setFloat("Volume", 0.7f);
  store.setInt("Choice 9", -3);
  store.setInt("a\\b\nc", 1);
  const std::string text = readBytes(dir / "prefs");
  // Entries come in byte order of their keys and not in the order they were set, so "Choice 9" and
  // "Volume" precede the lower-case "a". In the file the last key reads a\\b\x0ac: the backslash
  // is doubled, the newline is an escape of two hex digits, and the final c belongs to the key
  // again.
  const std::string body = "marisot-prefs 1\ni -3 Choice 9\nf 0.7 Volume\ni 1 a\\\\b\\x0ac\n";
  EXPECT_EQ(text, withTrailer(body, 3));
}

TEST(Prefs, InMemoryStoreKeepsNothingOnDisk) {
  PreferenceStore store;
  EXPECT_TRUE(store.file().empty());
  std::vector<std::string> seen;
  // The callback works without a file too, and it is called once for each set, in order.
  store.onWrite = [&](const std::string& k, const PreferenceStore::Value&) { seen.push_back(k); };
  store.setInt("a", 3);
  store.setFloat("b", 0.7f);
  EXPECT_EQ(store.getInt("a"), 3);
  EXPECT_EQ(store.getFloat("b"), 0.7f);
  EXPECT_EQ(store.values().size(), 2u);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(Prefs, OnWriteIsCalledAfterTheValueIsOnDisk) {
  TempDir dir;
  PreferenceStore store(dir / "prefs");
  std::vector<std::string> log;
  store.onWrite = [&](const std::string& key, const PreferenceStore::Value& v) {
    // Opening the file from inside the callback proves the order: the new file must be complete
    // and in place before onWrite is called, or this store would read the previous value.
    PreferenceStore disk(dir / "prefs");
    std::ostringstream s;
    if (v.isFloat)
      s << key << "=f" << v.f << " disk=" << disk.getFloat(key);
    else
      s << key << "=i" << v.i << " disk=" << disk.getInt(key);
    log.push_back(s.str());
  };
  store.setInt("lives", 3);
  store.setFloat("volume", 0.5f);
  store.setInt("lives", 3);  // the same value again: still reported
  EXPECT_EQ(log, (std::vector<std::string>{"lives=i3 disk=3", "volume=f0.5 disk=0.5", "lives=i3 disk=3"}));
}

// ---- damaged files ----

struct DamagedCase {
  const char* name;
  std::string bytes;
};

// Most cases get a correct checksum from withTrailer, so that the one fault named is what has to
// be noticed and the checksum can't reject the file first. In "count mismatch", for example, the
// checksum is right but the trailer says 2 for one entry. An empty file counts as damaged, unlike
// a missing one, which is a normal first start.
std::vector<DamagedCase> damagedCases() {
  const std::string good = withTrailer("marisot-prefs 1\ni 3 lives\nf 0.7 volume\n", 2);
  std::string badCrc = good;
  badCrc[good.find("0.7")] = '1';  // 1.7: the checksum no longer matches
  return {
      {"garbage", "\x89PNG\r\n\x1a\n this is not a preference file at all\n"},
      {"empty", ""},
      {"header only", "marisot-prefs 1\n"},
      {"truncated in an entry", good.substr(0, good.find("volume") + 3)},
      {"truncated before the trailer", good.substr(0, good.find("end "))},
      {"truncated in the trailer", good.substr(0, good.size() - 3)},
      {"no final newline", good.substr(0, good.size() - 1)},
      {"bad checksum", badCrc},
      {"newer version", withTrailer("marisot-prefs 2\ni 3 lives\n", 1)},
      {"other header", withTrailer("prefs 1\ni 3 lives\n", 1)},
      {"bad line", withTrailer("marisot-prefs 1\nlives = 3\n", 1)},
      {"unknown type", withTrailer("marisot-prefs 1\ns 3 lives\n", 1)},
      {"bad int", withTrailer("marisot-prefs 1\ni 3x lives\n", 1)},
      {"int out of range", withTrailer("marisot-prefs 1\ni 99999999999 lives\n", 1)},
      {"bad float", withTrailer("marisot-prefs 1\nf 0.7.1 volume\n", 1)},
      {"no key separator", withTrailer("marisot-prefs 1\ni 3\n", 1)},
      {"bad escape", withTrailer("marisot-prefs 1\ni 3 a\\qb\n", 1)},
      {"raw control byte", withTrailer("marisot-prefs 1\ni 3 a\tb\n", 1)},
      {"duplicate key", withTrailer("marisot-prefs 1\ni 3 lives\ni 4 lives\n", 2)},
      {"count mismatch", withTrailer("marisot-prefs 1\ni 3 lives\n", 2)},
      {"CRLF line ends", "marisot-prefs 1\r\ni 3 lives\r\n"},
      {"blank line", withTrailer("marisot-prefs 1\n\ni 3 lives\n", 1)},
  };
}

TEST(Prefs, DamagedFilesAreSetAsideAndTheStoreStartsFresh) {
  for (const auto& c : damagedCases()) {
    SCOPED_TRACE(c.name);
    // Each case has its own folder, so exactly one aside file is expected in it.
    TempDir dir;
    const fs::path file = dir / "prefs";
    writeBytes(file, c.bytes);
    std::ostringstream warn;
    PreferenceStore store(file, &warn);
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(store.getInt("lives"), 0);

    const auto aside = asideFiles(dir.path());
    // ASSERT and not EXPECT, because aside[0] is read below and must exist.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readBytes(aside[0]), c.bytes);  // the old bytes, untouched
    const std::string name = aside[0].filename().string();
    // prefs.damaged-YYYYMMDD-HHMMSS
    ASSERT_EQ(name.size(), std::string("prefs.damaged-YYYYMMDD-HHMMSS").size()) << name;
    // "prefs.damaged-" is 14 characters and the date 8, so the dash before the time is at index
    // 22.
    EXPECT_EQ(name[22], '-');
    EXPECT_NE(warn.str().find(file.string()), std::string::npos) << warn.str();
    EXPECT_NE(warn.str().find(aside[0].string()), std::string::npos) << warn.str();
    EXPECT_NE(warn.str().find("damaged"), std::string::npos) << warn.str();

    // A fresh start: the next write makes a good file, which loads without a word.
    store.setInt("lives", 9);
    // A second stream, since the first already holds the warning about the damaged file.
    std::ostringstream warn2;
    PreferenceStore again(file, &warn2);
    EXPECT_EQ(again.getInt("lives"), 9);
    EXPECT_EQ(again.values().size(), 1u);
    EXPECT_EQ(warn2.str(), "");
    EXPECT_EQ(asideFiles(dir.path()).size(), 1u);
  }
}

TEST(Prefs, EveryTruncationOfAGoodFileIsDetected) {
  TempDir dir;
  const fs::path file = dir / "prefs";
  {
    PreferenceStore store(file);
    store.setFloat("volume", 0.7f);
    store.setInt("Choice 9", 4);
  }
  const std::string good = readBytes(file);
  // Starts at the empty file and stops one byte short of the whole one, which would be valid. The
  // last round lacks just the final newline and must still be rejected.
  for (std::size_t len = 0; len < good.size(); ++len) {
    SCOPED_TRACE(len);
    writeBytes(file, good.substr(0, len));
    std::ostringstream warn;
    PreferenceStore store(file, &warn);
    EXPECT_TRUE(store.values().empty());
    EXPECT_NE(warn.str(), "");
    EXPECT_FALSE(fs::exists(file));
  }
  // Never overwritten: one aside file per damaged file, all within the same few seconds.
  EXPECT_EQ(asideFiles(dir.path()).size(), good.size());
}

TEST(Prefs, AsideFilesAreNeverOverwritten) {
  TempDir dir;
  const fs::path file = dir / "prefs";
  writeBytes(file, "first damaged");
  { PreferenceStore s(file); }
  writeBytes(file, "second damaged");
  { PreferenceStore s(file); }
  writeBytes(file, "third damaged");
  { PreferenceStore s(file); }
  const auto aside = asideFiles(dir.path());
  ASSERT_EQ(aside.size(), 3u);
  // The contents are compared in sorted order, so the test does not depend on how names made
  // within the same second sort.
  std::vector<std::string> contents;
  for (const auto& p : aside) contents.push_back(readBytes(p));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first damaged", "second damaged", "third damaged"}));
}

TEST(Prefs, AFolderGivenAsTheFileIsLeftAlone) {
  // A folder (a mistyped --prefs ~, say) is never moved aside: it is not a damaged file of ours.
  TempDir dir;
  const fs::path file = dir / "prefs";
  fs::create_directory(file);
  // A file inside shows that the folder was neither emptied nor replaced by a new one.
  writeBytes(file / "inside", "kept");
  std::ostringstream warn;
  PreferenceStore store(file, &warn);
  EXPECT_TRUE(store.values().empty());
  EXPECT_TRUE(asideFiles(dir.path()).empty());
  EXPECT_EQ(readBytes(file / "inside"), "kept");
  EXPECT_NE(warn.str().find(file.string()), std::string::npos) << warn.str();
  store.setInt("a", 1);  // kept in memory for the run
  EXPECT_EQ(store.getInt("a"), 1);
  EXPECT_TRUE(fs::is_directory(file));
}

TEST(Prefs, LeftoverTemporaryFilesOfDeadWritersAreRemoved) {
  TempDir dir;
  const fs::path file = dir / "prefs";
  {
    PreferenceStore store(file);
    store.setInt("a", 1);
  }
  // A pid that is surely gone: a child that has exited and been reaped.
  const pid_t child = ::fork();
  // _exit skips the exit handlers and the stdio buffers that the child copied from the test
  // program, so no output appears twice.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  // Until it is reaped, an exited child is a zombie and its pid still counts as existing, so the
  // wait has to come before the store is opened.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = "prefs.tmp-" + std::to_string(child) + "-0";
  // This test process is alive, so a file with its pid may belong to a write still under way and
  // has to stay.
  const std::string mine = "prefs.tmp-" + std::to_string(::getpid()) + "-999999";
  writeBytes(dir / dead.c_str(), "marisot-prefs 1\ni 1 half writ");
  writeBytes(dir / mine.c_str(), "in flight");
  // This name and the next fall outside the store's own pattern: one has no number for a pid, the
  // other a different file name in front.
  writeBytes(dir / "prefs.tmp-notapid", "not ours");
  writeBytes(dir / "other.tmp-1-1", "not ours either");

  std::ostringstream warn;
  PreferenceStore store(file, &warn);
  // Removing the leftover is routine and gives no warning, and its half-written entry is not taken
  // for a damaged preference file.
  EXPECT_EQ(warn.str(), "");
  EXPECT_EQ(store.getInt("a"), 1);
  EXPECT_FALSE(fs::exists(dir / dead.c_str()));
  EXPECT_TRUE(fs::exists(dir / mine.c_str()));
  EXPECT_TRUE(fs::exists(dir / "prefs.tmp-notapid"));
  EXPECT_TRUE(fs::exists(dir / "other.tmp-1-1"));
}

TEST(Prefs, AFailedWriteKeepsTheValueWarnsOnceAndNeverThrows) {
  TempDir dir;
  // A regular file in place of the parent folder makes each write fail for root as well, which a
  // read-only mode would not.
  writeBytes(dir / "blocker", "a file where the folder should be");
  const fs::path file = dir.path() / "blocker" / "prefs";
  std::ostringstream warn;
  PreferenceStore store(file, &warn);
  EXPECT_EQ(warn.str(), "");  // nothing there yet: a new installation
  std::vector<std::string> seen;
  store.onWrite = [&](const std::string& k, const PreferenceStore::Value&) { seen.push_back(k); };
  EXPECT_NO_THROW(store.setInt("lives", 3));
  EXPECT_NO_THROW(store.setFloat("volume", 0.7f));
  EXPECT_NO_THROW(store.setInt("lives", 4));
  EXPECT_EQ(store.getInt("lives"), 4);
  EXPECT_EQ(store.getFloat("volume"), 0.7f);
  // onWrite reports a value that was kept in memory even though its write to disk failed.
  EXPECT_EQ(seen, (std::vector<std::string>{"lives", "volume", "lives"}));
  const std::string w = warn.str();
  EXPECT_NE(w.find(file.string()), std::string::npos) << w;
  EXPECT_EQ(lineCount(warn), 1) << w;  // once

  // Once the disk can be written again, the next write saves everything kept meanwhile.
  fs::remove(dir / "blocker");
  // This write has to create the folder and save the whole set of values, not just "score":
  // "lives" and "volume" have not reached the disk until now.
  store.setInt("score", 10);
  PreferenceStore again(file);
  EXPECT_EQ(again.getInt("lives"), 4);
  EXPECT_EQ(again.getFloat("volume"), 0.7f);
  EXPECT_EQ(again.getInt("score"), 10);
  EXPECT_EQ(lineCount(warn), 1);

  // Setting the same value again while the disk is behind still writes it.
  fs::remove_all(file.parent_path());
  writeBytes(dir / "blocker", "again");
  store.setInt("score", 11);
  // The successful write in between ended the first run of failures, so the next failure is
  // reported again.
  EXPECT_EQ(lineCount(warn), 2);  // a new run of failures
  fs::remove(dir / "blocker");
  store.setInt("score", 11);
  EXPECT_EQ(PreferenceStore(file).getInt("score"), 11);
}

// Root passes every permission check; the calling thread gives that up (capabilities are per thread
// on Linux), so that a folder's mode holds for it as for any user.
static bool honourFileModes() {
  if (::geteuid() != 0) return true;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 of the interface splits the capability set into 32-bit words. cap / 32 picks the
  // word and cap % 32 the bit; both capabilities here lie in the first word.
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  // Clears just the effective bits, which are the ones the kernel checks on file access; the
  // permitted set stays as it was.
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) data[cap / 32].effective &= ~(1u << (cap % 32));
  return ::syscall(SYS_capset, &header, data) == 0;
}

TEST(Prefs, AReadOnlyFolderKeepsValuesInMemory) {
  TempDir dir;
  const fs::path sub = dir / "ro";
  fs::create_directory(sub);
  {
    PreferenceStore store(sub / "prefs");
    store.setInt("a", 1);
  }
  // The folder can still be listed and entered, but no file can be created, renamed or removed in
  // it.
  fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec);
  // A thread of its own gives up the capabilities and then ends, so the main thread keeps them for
  // the clean-up and for later tests.
  std::thread writer([&] {
    // A failed ASSERT leaves only this lambda; the test itself goes on to the join and restores
    // the mode.
    ASSERT_TRUE(honourFileModes());
    std::ostringstream warn;
    PreferenceStore store(sub / "prefs", &warn);
    store.setInt("a", 2);
    store.setInt("b", 3);
    EXPECT_EQ(store.getInt("a"), 2);
    EXPECT_EQ(store.getInt("b"), 3);
    EXPECT_EQ(lineCount(warn), 1) << warn.str();
    EXPECT_EQ(PreferenceStore(sub / "prefs").getInt("a"), 1);  // the old file, whole
  });
  writer.join();
  // Must come after the join, or the writes could succeed, and before dir is destroyed, since an
  // ordinary user can't delete files from a folder without write permission.
  fs::permissions(sub, fs::perms::owner_all);
}

TEST(Prefs, DefaultPathHonoursXdgDataHome) {
  // The guards record the old values here, so they have to stand before the first setenv. They
  // restore them on any way out of the test.
  EnvGuard xdg("XDG_DATA_HOME");
  EnvGuard home("HOME");
  TempDir dir;

  ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(PreferenceStore::defaultPath(), dir.path() / "marisot" / "prefs");

  ::setenv("HOME", (dir.path() / "home").c_str(), 1);
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(PreferenceStore::defaultPath(), dir.path() / "home" / ".local" / "share" / "marisot" / "prefs");
  ::setenv("XDG_DATA_HOME", "", 1);  // empty: as if unset
  EXPECT_EQ(PreferenceStore::defaultPath(), dir.path() / "home" / ".local" / "share" / "marisot" / "prefs");
  ::setenv("XDG_DATA_HOME", "relative/dir", 1);  // not absolute: ignored, as the spec says
  EXPECT_EQ(PreferenceStore::defaultPath(), dir.path() / "home" / ".local" / "share" / "marisot" / "prefs");

  // The folders are made on the first write.
  ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
  std::ostringstream warn;
  // HOME and XDG_DATA_HOME both point into the temporary folder by now, so the user's real
  // preferences are not touched.
  PreferenceStore store(PreferenceStore::defaultPath(), &warn);
  store.setInt("x", 7);
  EXPECT_EQ(warn.str(), "");
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "data" / "marisot" / "prefs"));
  EXPECT_EQ(PreferenceStore(PreferenceStore::defaultPath()).getInt("x"), 7);
}
