// Broken content is reported as "file:line: message", at the line that is wrong.
#include <gtest/gtest.h>

#include <algorithm>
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

// The whole check reports every broken file once, each as file:line: message.
TEST(PlatformContent, CheckListsEveryProblem) {
  plat::Content content(probe::fixtures() / "broken");
  auto problems = content.check(testClasses());
  EXPECT_EQ(problems.size(), 8u);
  for (auto& p : problems) {
    auto yaml = p.find(".yaml:");
    ASSERT_NE(yaml, std::string::npos) << p;
    EXPECT_GT(std::atoi(p.c_str() + yaml + 6), 0) << p;
  }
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
