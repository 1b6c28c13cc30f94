// The content check as a writer meets it: a folder with one small mistake a file, every mistake
// reported in one run at the line to fix, warnings apart; the shipped content with no errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SCRIPTS/story/ScenePlayer.h"
#include "SCRIPTS/story/SceneScript.h"
#include "platform/content.h"
#include "test_classes.h"

MARISOT_SCENE_CLASS(CheckTwoMistakes)
MARISOT_SCENE_CLASS(CheckExit)
MARISOT_SCENE_CLASS(CheckBranch)
MARISOT_SCENE_CLASS(CheckKeys)
MARISOT_SCENE_CLASS(CheckSpeaker)
MARISOT_SCENE_CLASS(CheckTranslation)
MARISOT_SCENE_CLASS(CheckTypography)
MARISOT_SCENE_CLASS(CheckQuote)
MARISOT_SCENE_CLASS(CheckDuplicate)
MARISOT_SCENE_CLASS(CheckLong)
MARISOT_SCENE_CLASS(CheckEncoding)

namespace {

// The game's classes and this file's fixture scene classes.
plat::ClassRegistry classes() {
  plat::ClassRegistry r = testClasses();
  r.add<CheckTwoMistakes>("CheckTwoMistakes");
  r.add<CheckExit>("CheckExit");
  r.add<CheckBranch>("CheckBranch");
  r.add<CheckKeys>("CheckKeys");
  r.add<CheckSpeaker>("CheckSpeaker");
  r.add<CheckTranslation>("CheckTranslation");
  r.add<CheckTypography>("CheckTypography");
  r.add<CheckQuote>("CheckQuote");
  r.add<CheckDuplicate>("CheckDuplicate");
  r.add<CheckLong>("CheckLong");
  r.add<CheckEncoding>("CheckEncoding");
  return r;
}

}  // namespace

namespace {

const std::string kFolder = std::string(MARISOT_TEST_DIR) + "/fixtures/check";

struct Expected {
  const char* file;  // inside the fixture folder
  int line;
  const char* message;  // a part of the message
};

// Each problem: at the file and line given, holding the message; and nothing else is reported.
void expectExactly(const std::vector<std::string>& got, const std::vector<Expected>& want) {
  for (auto& w : want) {
    std::string where = kFolder + "/" + w.file + ":" + std::to_string(w.line) + ": ";
    bool found = std::any_of(got.begin(), got.end(), [&](const std::string& p) {
      return p.rfind(where, 0) == 0 && p.find(w.message) != std::string::npos;
    });
    EXPECT_TRUE(found) << "missing: " << where << w.message;
  }
  // Nothing besides.
  std::string all;
  for (auto& p : got) all += p + "\n";
  EXPECT_EQ(got.size(), want.size()) << all;
}

plat::CheckReport fixtureReport() {
  plat::Content content(kFolder, MARISOT_CONTENT_DIR);
  return content.review(classes());
}

}  // namespace

TEST(ContentCheck, ReportsEveryMistakeAtItsLineInOneRun) {
  plat::CheckReport report = fixtureReport();
  expectExactly(report.errors,
                {
                    {"scripts/CheckTwoMistakes.yaml", 8, "unknown event 'moveCentre 20'"},
                    {"scripts/CheckTwoMistakes.yaml", 10, "a speaker is 1 to 6"},
                    {"scripts/CheckExit.yaml", 8, "the exit leads to \"Scene - Hospitl Route\", and no scene has"},
                    {"scripts/CheckBranch.yaml", 17,
                     "branch 3 is opened by \"Choice 3\", but the choice panel 'murder choices' has no such button"},
                    {"scripts/CheckKeys.yaml", 15, "branch 2 stores \"Choice 9\" as branch 1 does"},
                    {"scripts/CheckSpeaker.yaml", 7, "step 0: speaker 6 has no plate in this scene"},
                    {"scripts/CheckTypography.yaml", 7, "step 0, Spanish: a ¿ is not closed by its ?"},
                    {"scripts/CheckTypography.yaml", 8, "step 10, Spanish: a ¡ is not closed by its !"},
                    {"scripts/CheckTypography.yaml", 9,
                     "step 20, French: French puts a no-break space (U+00A0), not "
                     "a plain one, before '?'"},
                    {"scripts/CheckTypography.yaml", 10, "step 30, English: a « is not closed by its »"},
                    {"scripts/CheckTypography.yaml", 11,
                     "step 40, French: French puts a no-break space (U+00A0), not "
                     "a plain one, after '«'"},
                    {"scripts/CheckQuote.yaml", 9, "a double quote opens a text here and is not closed"},
                    {"scripts/CheckDuplicate.yaml", 9, "step 10 is written twice in segment 0"},
                    {"scripts/CheckLong.yaml", 10, "step 0, French: the line needs 5 display lines; three fit"},
                    {"scripts/CheckLong.yaml", 12, "step 10, English: a word of 120 letters with no space runs off"},
                    {"scripts/CheckEncoding.yaml", 7, "column 54 is not valid UTF-8"},
                    {"scenes/Check Scene Text.yaml", 10, "French text of 'Greeting': French puts a no-break space"},
                });
}

TEST(ContentCheck, ListsTranslationGapsAndWhatNothingUsesAsWarnings) {
  plat::CheckReport report = fixtureReport();
  expectExactly(
      report.warnings,
      {
          {"scripts/CheckTranslation.yaml", 10, "step 0, French: the line is the English one"},
          {"scripts/CheckTranslation.yaml", 11, "step 0, Spanish: the line is a YAML alias of an English line"},
          {"scripts/CheckTranslation.yaml", 12, "step 10, French: the line is a \" \" placeholder"},
          {"art/never-shown.svg", 1, "no scene or template shows the picture 'never-shown'"},
          {"sound/never-heard.song", 1, "no scene or template plays the sound 'never-heard'"},
          {"templates/Nobody Places.yaml", 1, "nothing places the template 'Nobody Places'"},
          {"scenes/Check Nowhere.yaml", 1, "no exit, menu button or gallery replay leads to the scene"},
      });
}

// The shipped content: no errors; its warnings are what nothing uses yet.
TEST(ContentCheck, TheShippedContentHasNoErrors) {
  plat::Content content(MARISOT_CONTENT_DIR);
  plat::CheckReport report = content.review(classes());
  EXPECT_EQ(report.errors, std::vector<std::string>{});
  for (auto& w : report.warnings) EXPECT_NE(w.find("/content/art/"), std::string::npos) << w;
}

// A gallery tile replays its ending by name: a folder without that scene is told so at the tile.
TEST(ContentCheck, AGalleryReplayNamesAMissingScene) {
  plat::Content content(std::string(MARISOT_TEST_DIR) + "/fixtures/check-gallery");
  std::vector<std::string> errors = content.check(classes());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("scenes/Title.yaml:6: the gallery's 'ending3' loads the scene \"Scene - Hospital Ending\", "
                           "and no scene has that name"),
            std::string::npos)
      << errors[0];
}

namespace {

// A display line that starts with a French mark that should have stayed with its word.
bool startsWithLoneMark(const std::vector<std::string>& shown) {
  for (std::size_t i = 1; i < shown.size(); ++i) {
    std::string l = shown[i];
    while (!l.empty() && l.front() == ' ') l.erase(0, 1);
    for (const char* mark : {"?", "!", ":", ";", "»"})
      if (l.rfind(mark, 0) == 0) return true;
  }
  return false;
}

std::string withPlainSpaces(std::string s) {
  for (std::size_t p; (p = s.find("\u00a0")) != std::string::npos;) s.replace(p, 2, " ");
  return s;
}

struct FrenchLine {
  const char* cls;
  int segment;
  int step;
};

}  // namespace

// The reveal breaks lines at plain spaces only: with no-break spaces the lines that used to leave a
// lone "!", "?" or ":" at the start of a display line keep it with its word.
class FrenchReveal : public testing::TestWithParam<FrenchLine> {};

TEST_P(FrenchReveal, KeepsThePunctuationWithItsWord) {
  plat::Content content(MARISOT_CONTENT_DIR);
  const FrenchLine& c = GetParam();
  const std::string& line = story::sceneScript(content, c.cls).segments[c.segment].at(c.step)->lines[1];
  EXPECT_TRUE(startsWithLoneMark(story::displayLines(withPlainSpaces(line)))) << "not a case that breaks: " << line;
  EXPECT_FALSE(startsWithLoneMark(story::displayLines(line))) << line;
}

INSTANTIATE_TEST_SUITE_P(ContentCheck, FrenchReveal,
                         testing::Values(FrenchLine{"Scene2SchoolRouteBegin", 0, 30},
                                         FrenchLine{"Scene2SchoolRouteBegin", 1, 80},
                                         FrenchLine{"Scene2StalkerRoute", 1, 100},
                                         FrenchLine{"Scene4YandereEnding", 0, 0}));

// No French line of the shipped scripts shows a mark alone at the start of a display line.
TEST(ContentCheck, NoShippedFrenchLineLeavesAMarkAlone) {
  plat::Content content(MARISOT_CONTENT_DIR);
  int lines = 0;
  for (auto& e : std::filesystem::directory_iterator(content.dir() / "scripts")) {
    const story::SceneScript& s = story::sceneScript(content, e.path().stem().string());
    for (auto& seg : s.segments)
      for (auto& [n, st] : seg.steps) {
        if (st.lines[1].empty()) continue;
        ++lines;
        EXPECT_FALSE(startsWithLoneMark(story::displayLines(st.lines[1])))
            << s.cls << " segment " << seg.number << " step " << n << ": " << st.lines[1];
      }
  }
  EXPECT_GT(lines, 800);  // every script was read
}
