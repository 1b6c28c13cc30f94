// Bad content and bad input: each gives a clear error naming its file and line (or a sound value),
// at once, never a crash, a hang or a wrong number.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/headless/runner.h"
#include "platform/content.h"
#include "platform/number.h"
#include "platform/prefs.h"
#include "platform/trace.h"
#include "test_classes.h"

namespace fs = std::filesystem;

namespace {

const fs::path kLimits = fs::path(MARISOT_TEST_DIR) / "fixtures" / "limits";

fs::path freshDir(const std::string& name) {
  fs::path dir = fs::path(testing::TempDir()) / ("bad-input-" + std::to_string(::getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// An alias bomb: each level's children are two aliases of the level before.
std::string aliasBomb(int levels) {
  std::string y = "objects:\n  - &l0 {name: B}\n";
  for (int i = 1; i <= levels; ++i)
    y += "  - &l" + std::to_string(i) + " {name: B, children: [*l" + std::to_string(i - 1) + ", *l" +
         std::to_string(i - 1) + "]}\n";
  return y;
}

// Ten times ten times ten times five copies of one object: more objects than a scene may hold, in few
// YAML values.
const char* kManyObjects =
    "objects:\n"
    "  - &a {name: O}\n"
    "  - &b {name: O, children: [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a]}\n"
    "  - &c {name: O, children: [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b]}\n"
    "  - &d {name: O, children: [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c]}\n"
    "  - {name: O, children: [*d, *d, *d, *d, *d]}\n";

struct BadScene {
  const char* what;
  std::string yaml;
  int line;  // 0: any line of the file
  std::string message;
};

void PrintTo(const BadScene& c, std::ostream* os) { *os << c.what; }

class ContentLimit : public testing::TestWithParam<BadScene> {};

}  // namespace

// Each scene is loaded on its own, with the limits fixture (a huge picture, a long song) behind it.
TEST_P(ContentLimit, IsRefusedWithItsFileAndLine) {
  const BadScene& c = GetParam();
  fs::path dir = freshDir("limit");
  writeFile(dir / "scenes" / "Case.yaml", c.yaml);
  plat::Content content(dir, kLimits);
  try {
    content.scene("Case");
    FAIL() << "no error";
  } catch (const plat::ContentError& e) {
    std::string what = e.what();
    std::string where = (dir / "scenes" / "Case.yaml").string() + ":";
    ASSERT_EQ(what.rfind(where, 0), 0u) << what;
    int line = std::atoi(what.c_str() + where.size());
    if (c.line) {
      EXPECT_EQ(line, c.line) << what;
    }
    EXPECT_GT(line, 0) << what;
    EXPECT_NE(what.find(c.message), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Platform, ContentLimit,
    testing::Values(
        BadScene{"an alias that holds itself", "objects: [&a {name: Loop, children: [*a]}]\n", 1,
                 "the alias '*a' is inside its own anchor, so it would hold itself"},
        BadScene{"an alias bomb", aliasBomb(20), 0, "more than 200000 values (aliases counted as often as used)"},
        BadScene{"nesting",
                 "objects:\n  - name: Deep\n    fieldDefaults: {x: " + repeat("[", 100) + repeat("]", 100) + "}\n", 3,
                 "nested more than 64 levels deep"},
        BadScene{"too many objects", kManyObjects, 0, "more than 5000 objects in one scene or template"},
        BadScene{"a huge particle rate", "objects:\n  - name: F\n    particles: {rate: 1e30}\n", 3,
                 "a particle rate is 0 to 1000 a second"},
        BadScene{"a negative particle rate", "objects:\n  - name: F\n    particles: {rate: -1}\n", 3,
                 "a particle rate is 0 to 1000 a second"},
        BadScene{"a particle rate that is no number", "objects:\n  - name: F\n    particles: {rate: nan}\n", 3,
                 "'nan' is not a number"},
        BadScene{"a long particle lifetime", "objects:\n  - name: F\n    particles: {rate: 1, lifetime: 1e9}\n", 3,
                 "a particle lifetime is 0 to 60 seconds"},
        BadScene{"too many particles alive",
                 "objects:\n  - name: F\n    particles:\n      rate: 1000\n      lifetime: 60\n", 4,
                 "rate times lifetime keeps more than 10000 particles alive"},
        BadScene{"a huge picture", "objects:\n  - name: P\n    sprite: {picture: huge}\n", 3,
                 "picture 'huge' is 100000 x 100 px; a picture is at most 8192 px a side"},
        BadScene{"a huge PNG picture", "objects:\n  - name: P\n    sprite: {picture: wide}\n", 3,
                 "picture 'wide' is 100000 x 10 px"},
        BadScene{"a huge particle picture", "objects:\n  - name: P\n    particles: {picture: huge}\n", 3,
                 "picture 'huge' is 100000 x 100 px"},
        BadScene{"a song of hours", "objects:\n  - name: S\n    audio: {clip: long}\n", 3,
                 "long.song:6: the song lasts 12000 s; a song lasts at most 300 s"},
        BadScene{"a long text", "objects:\n  - name: T\n    text: {text: " + repeat("a", 20000) + "}\n", 3,
                 "a value of 20000 bytes; a value holds at most 10000"},
        BadScene{"a number past the float range", "objects:\n  - name: N\n    position: [1e39, 0]\n", 3,
                 "'1e39' is not a number"},
        BadScene{"a layer past the int range", "objects:\n  - name: N\n    sprite: {layer: 99999999999}\n", 3,
                 "'99999999999' is not a whole number"}));

// The same bounds leave the game's real songs and the short fixture song alone.
TEST(ContentLimits, ASongWithinTheBoundsLoads) {
  fs::path dir = freshDir("song");
  writeFile(dir / "scenes" / "Case.yaml", "objects:\n  - name: S\n    audio: {clip: short}\n");
  plat::Content content(dir, kLimits);
  EXPECT_EQ(content.scene("Case").objects.size(), 1u);
  EXPECT_EQ(content.soundProblem("short"), "");
}

// A content folder that is missing, is a file or holds nothing is reported, not passed.
TEST(ContentFolder, NoContentIsAProblem) {
  fs::path dir = freshDir("folders");
  writeFile(dir / "plain", "not a folder\n");
  fs::create_directories(dir / "empty");
  writeFile(dir / "untitled" / "scenes" / "Other.yaml", "objects: []\n");
  struct Case {
    fs::path folder;
    std::string message;
  } cases[] = {{dir / "missing", ":0: no such content folder"},
               {dir / "plain", ":0: not a folder"},
               {dir / "empty", ":0: no scenes"},
               {dir / "untitled", "Title.yaml:0: no scene named \"Title\", where the game starts"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.folder.string());
    auto problems = plat::Content(c.folder).check(testClasses(), "Title");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.message), std::string::npos) << problems[0];
  }
  EXPECT_EQ(plat::Content(dir / "untitled").check(testClasses()), std::vector<std::string>{});
}

TEST(InputScript, AFolderOrAMissingFileIsAnErrorOfTheWholeFile) {
  fs::path dir = freshDir("scripts");
  for (auto [file, message] : {std::pair{dir, "is a folder"}, std::pair{dir / "none", "no such file"}}) {
    auto parsed = plat::readInputScript(file);
    const plat::Error* e = plat::failed(parsed);
    ASSERT_TRUE(e) << file;
    EXPECT_EQ(e->line, 0);
    EXPECT_EQ(e->message.find(message), 0u) << e->message;
  }
}

// Every trace string is valid JSON: UTF-8 passes as it is, any other byte becomes its \u escape.
TEST(TraceText, BytesThatAreNotUtf8AreEscaped) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},            // UTF-8 as it is
      {"\xf0\x9f\x8e\xb5", "\"\xf0\x9f\x8e\xb5\""},  // four bytes
      {"a\xff"
       "b",
       "\"a\\u00ffb\""},                                         // no UTF-8 byte at all
      {"\xc3", "\"\\u00c3\""},                                   // cut short at the end
      {"\xc3(", "\"\\u00c3(\""},                                 // cut short by a plain byte
      {"\xc0\xaf", "\"\\u00c0\\u00af\""},                        // an overlong form
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},             // a surrogate
      {"\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},  // past U+10FFFF
      {"\x80\"\\\n\x01", "\"\\u0080\\\"\\\\\\n\\u0001\""},       // with the usual escapes
  };
  for (auto& c : cases) EXPECT_EQ(plat::Json(c.in).text(), c.out);
}

TEST(Numbers, OneReaderForEveryFormat) {
  EXPECT_EQ(plat::parseNumber<int>("42"), 42);
  EXPECT_EQ(plat::parseNumber<int>("+7"), 7);
  EXPECT_EQ(plat::parseNumber<int>("-7"), -7);
  EXPECT_EQ(plat::parseNumber<float>("0.7"), 0.7f);
  EXPECT_EQ(plat::parseNumber<double>("1e3"), 1000.0);
  for (const char* bad : {"", "+", "+-1", " 1", "1 ", "1x", "0x10", "2147483648", "1.5"})
    EXPECT_FALSE(plat::parseNumber<int>(bad)) << bad;
  for (const char* bad : {"inf", "nan", "1e39", "1e", ".", "--1"}) EXPECT_FALSE(plat::parseNumber<float>(bad)) << bad;
  // The preference file writes what std::to_chars writes, infinities included, and never a '+'.
  plat::NumberRules file{.plus = false, .finite = false};
  EXPECT_TRUE(plat::parseNumber<float>("inf", file));
  EXPECT_FALSE(plat::parseNumber<int>("+1", file));
}

// A preference file that is a symbolic link is written through it: the link stays a link and its
// target holds the new values.
TEST(PrefsLink, AWriteGoesThroughTheLinkToItsTarget) {
  fs::path dir = freshDir("link");
  fs::create_directories(dir / "dotfiles");
  fs::path target = dir / "dotfiles" / "marisot-prefs";
  fs::path link = dir / "prefs";
  {
    plat::PreferenceStore first(target);
    first.setInt("Language", 2);
  }
  fs::create_symlink("dotfiles/marisot-prefs", link);
  {
    plat::PreferenceStore store(link);
    EXPECT_EQ(store.getInt("Language"), 2);
    store.setInt("Language", 3);
  }
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(plat::PreferenceStore(target).getInt("Language"), 3);
  EXPECT_EQ(plat::PreferenceStore(link).getInt("Language"), 3);
  // Nothing was left in the link's own folder but the link and the target's folder.
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"dotfiles", "prefs"}));
}

// A damaged file behind a link is set aside byte for byte beside its target; the link keeps working.
TEST(PrefsLink, ADamagedTargetIsSetAsideWhole) {
  fs::path dir = freshDir("damaged-link");
  fs::create_directories(dir / "dotfiles");
  const std::string junk = "marisot-prefs 1\ni 1 Language\n";  // no end line
  writeFile(dir / "dotfiles" / "p", junk);
  fs::create_symlink("dotfiles/p", dir / "prefs");
  std::ostringstream warn;
  {
    plat::PreferenceStore store(dir / "prefs", &warn);
    EXPECT_EQ(store.getInt("Language"), 0);
    store.setInt("Language", 1);
  }
  std::vector<fs::path> aside;
  for (auto& e : fs::directory_iterator(dir / "dotfiles"))
    if (e.path().filename().string().rfind("p.damaged-", 0) == 0) aside.push_back(e.path());
  ASSERT_EQ(aside.size(), 1u) << warn.str();
  EXPECT_EQ(readFile(aside[0]), junk);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "prefs")));
  EXPECT_EQ(plat::PreferenceStore(dir / "prefs").getInt("Language"), 1);
}
