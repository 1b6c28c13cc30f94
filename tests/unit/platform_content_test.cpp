// Broken content is reported as "file:line: message", at the line that is wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform_probe.h"
#include "test_classes.h"

namespace {

struct Broken {
  const char* scene;  // a scene of the broken fixture folder, or a template when it starts with "template "
  int line;
  const char* message;  // a part of the message
};

// A broken scene throws from a load with no scene to stay in; a broken template is reported and
// places nothing.
std::string problemOf(probe::Rig& rig, const std::string& what) {
  try {
    if (what.rfind("template ", 0) == 0) {
      if (rig.engine.instantiate(plat::TemplateRef{what.substr(9)}, {}) == nullptr && !rig.errors.empty())
        return rig.errors.back();
    } else {
      rig.engine.loadImmediately(what);
    }
  } catch (const plat::ContentError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

class PlatformContentError : public testing::TestWithParam<Broken> {};

TEST_P(PlatformContentError, NamesTheFileAndLine) {
  const Broken& b = GetParam();
  probe::Rig rig(nullptr, probe::fixtures() / "broken");
  std::string file = b.scene;
  std::string folder = "scenes";
  if (file.rfind("template ", 0) == 0) {
    file = file.substr(9);
    folder = "templates";
  }
  std::string where =
      (probe::fixtures() / "broken" / folder / (file + ".yaml")).string() + ":" + std::to_string(b.line) + ": ";
  std::string got = problemOf(rig, b.scene);
  EXPECT_EQ(got.substr(0, where.size()), where) << got;
  EXPECT_NE(got.find(b.message), std::string::npos) << got;
}

INSTANTIATE_TEST_SUITE_P(Platform, PlatformContentError,
                         testing::Values(Broken{"Unknown Field", 7, "class Probe has no field 'colour'"},
                                         Broken{"Missing Object", 10, "no object 'Nobody' for field 'victim'"},
                                         Broken{"Bad Line", 5, ""},  // an indentation that YAML cannot read
                                         Broken{"Unknown Key", 4, "unknown key 'colider'"},
                                         Broken{"Bad Number", 9, "'soon' is not a whole number"},
                                         Broken{"Unknown Class", 8, "unknown behaviour class 'ProbeNoSuchClass'"},
                                         Broken{"template Bad Template", 4,
                                                "unknown behaviour class 'ProbeNoSuchClass'"}));

// The whole check reports every problem of every broken file once, each as file:line: message
// ("Broken Child" holds two).
TEST(PlatformContent, CheckListsEveryProblem) {
  plat::Content content(probe::fixtures() / "broken");
  auto problems = content.check(testClasses());
  EXPECT_EQ(problems.size(), 9u) << ::testing::PrintToString(problems);
  for (auto& p : problems) {
    auto yaml = p.find(".yaml:");
    ASSERT_NE(yaml, std::string::npos) << p;
    EXPECT_GT(std::atoi(p.c_str() + yaml + 6), 0) << p;
  }
}

// A scene and a template with many mistakes: the check reports each at its line, in the order of
// the lines, in one run.
TEST(PlatformContent, CheckReportsEveryMistakeOfAFile) {
  plat::Content content(probe::fixtures() / "mistakes", probe::fixtures());
  auto problems = content.check(testClasses());
  std::string scene = (probe::fixtures() / "mistakes/scenes/Many Mistakes.yaml").string();
  std::string templ = (probe::fixtures() / "mistakes/templates/Many Mistakes Copy.yaml").string();
  std::vector<std::string> want = {
      scene + ":4: unknown key 'colider'",
      scene + ":5: no picture 'no-such-picture'",
      scene + ":6: no sound 'no-such-sound'",
      scene + ":7: 'soon' is not a number",
      scene + ":9: unknown behaviour class 'ProbeNoSuchClass'",
      scene + ":13: class Probe has no field 'colour'",
      scene + ":14: 'soon' is not a whole number",
      scene + ":15: 'maybe' is not true or false",
      scene + ":16: no object 'Nobody' for field 'victim'",
      scene + ":21: no template 'No Such Template'",
      scene + ":24: 'big' is not a whole number",
      templ + ":5: unknown behaviour class 'ProbeNoSuchClass'",
      templ + ":10: class Probe has no field 'colour'",
  };
  EXPECT_EQ(problems, want);
}

// What a broken scene's readable parts show is not listed as unused besides its mistakes.
TEST(PlatformContent, ABrokenSceneStillUsesWhatItShows) {
  plat::Content content(probe::fixtures() / "mistakes", probe::fixtures());
  plat::CheckReport report = content.review(testClasses());
  for (auto& w : report.warnings) EXPECT_EQ(w.find("'shown'"), std::string::npos) << w;
  EXPECT_TRUE(report.pictures.count("shown"));
}

// A game load of the same scene keeps refusing it at its first problem.
TEST(PlatformContent, ALoadStillStopsAtTheFirstMistake) {
  probe::Rig rig(nullptr, probe::fixtures() / "mistakes", probe::fixtures());
  std::string got = problemOf(rig, "Many Mistakes");
  EXPECT_NE(got.find("Many Mistakes.yaml:4: unknown key 'colider'"), std::string::npos) << got;
}

// A name too long for a path, looked for over a fallback folder, is a name not found, not a crash.
TEST(PlatformContent, ANameTooLongForAPathIsNotFound) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("marisot-long-name-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "Long.yaml") << "include: [" << std::string(5000, 'b') << "]\n";
  plat::Content content(dir, probe::fixtures());
  try {
    content.scene("Long");
    ADD_FAILURE() << "the scene loaded";
  } catch (const plat::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Long.yaml:1: no block named"), std::string::npos) << e.what();
  }
  fs::remove_all(dir);
}

TEST(PlatformContent, GoodFixturesHaveNone) {
  plat::Content content(probe::fixtures());
  EXPECT_EQ(content.check(testClasses()), std::vector<std::string>{});
}

// A picture whose size is no positive number ("." or "0") keeps the size of one unit: neither a throw
// nor a zero for the sizes to divide by.
TEST(PlatformContent, APictureOfNoSizeIsOneUnit) {
  plat::Content content(probe::fixtures());
  plat::Vec2 size{};
  EXPECT_NO_THROW(size = content.pictureSize("odd"));
  EXPECT_EQ(size.x, 1.0f);
  EXPECT_EQ(size.y, 1.0f);
}

// Every picture and sound that content names must exist; the check names the file, the line and the
// missing asset.
TEST(PlatformContent, AMissingPictureOrSoundIsAProblem) {
  plat::Content content(probe::fixtures() / "missing-assets");
  auto problems = content.check(testClasses());
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("Title.yaml:7: no picture 'nowhere'"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("Jingle.yaml:4: no sound 'silence-that-never-was'"), std::string::npos) << problems[1];
}
