// Every scene of the game under seeded random input: taps on its buttons, presses, holds and releases at
// random points, the back key, loads of scenes by name and odd stored values, for a bounded number of
// frames. The run must go on without an error (and, in the sanitizer build, without a report).
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SCRIPTS/shared/PrefKeys.h"
#include "game_harness.h"

namespace {

constexpr int kFrames = 3000;  // a scene

std::vector<std::string> allScenes() { return plat::Content(MARISOT_CONTENT_DIR).sceneNames(); }

// Values no play stores, for keys the game reads.
void storeOddValues(plat::PreferenceStore& prefs, std::mt19937& rng) {
  const int odd[] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), -1, 0, 7, 99};
  auto pick = [&] { return odd[rng() % std::size(odd)]; };
  for (auto key : {prefkeys::Language, prefkeys::VolumeCheck, prefkeys::FirstTime, prefkeys::WhichOne,
                   prefkeys::UnlockNext, prefkeys::Playthroughs, prefkeys::IntroDone, prefkeys::Chooser1,
                   prefkeys::Chooser2, prefkeys::Supported, prefkeys::WhichOutfit, prefkeys::Shared})
    if (rng() % 2) key.write(prefs, pick());
  for (int n = 1; n <= prefkeys::kEndingCount; ++n)
    if (rng() % 3 == 0) prefkeys::Ending.write(prefs, n, pick());
  for (int n = 1; n <= prefkeys::kChoiceCount; ++n)
    if (rng() % 3 == 0) prefkeys::Choice.write(prefs, n, pick());
  const float volumes[] = {-1.0f, 0.5f, 3.0f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
  if (rng() % 2) prefkeys::Volume.write(prefs, volumes[rng() % std::size(volumes)]);
}

// The names of the active objects a tap can reach now.
std::vector<std::string> tappable(plat::Engine& engine) {
  std::vector<std::string> names;
  engine.forEachObject([&](plat::Object* o) {
    const std::string& n = o->name();
    // A name the script language can spell: one line, no comment sign, no blank at either end.
    bool plain = !n.empty() && n.find_first_of("\n\r#") == std::string::npos && n.front() != ' ' && n.back() != ' ';
    if (o->collider && o->activeInHierarchy() && !o->destroyed() && plain) names.push_back(n);
  });
  return names;
}

class RandomInput : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(RandomInput, TheScenePlaysOn) {
  const std::vector<std::string> scenes = allScenes();
  std::seed_seq seed(GetParam().begin(), GetParam().end());
  std::mt19937 rng(seed);
  GameHarness g;
  storeOddValues(g.prefs, rng);
  g.play("frames 1\nload " + GetParam());
  auto coord = [&](float half) { return std::to_string(std::uniform_real_distribution<float>(-half, half)(rng)); };
  while (g.engine->frameNumber() < kFrames && !g.engine->quitRequested()) {
    std::string cmd;
    switch (rng() % 12) {
      case 0:
      case 1:
      case 2: {
        auto names = tappable(*g.engine);
        if (names.empty())
          cmd = "frames 1";
        else if (rng() % 3)
          cmd = "tap " + names[rng() % names.size()];
        else
          cmd = "hold " + names[rng() % names.size()] + " " + std::to_string(1 + rng() % 90);
        break;
      }
      case 3:
        cmd = "pressat " + coord(10) + " " + coord(6) + "\nframes " + std::to_string(rng() % 40) + "\nreleaseat " +
              coord(10) + " " + coord(6);
        break;
      case 4:
        cmd = "pressat " + coord(10) + " " + coord(6);
        break;
      case 5:
        cmd = "releaseat " + coord(10) + " " + coord(6);
        break;
      case 6:
        cmd = "point " + coord(10) + " " + coord(6) + "\nrelease";
        break;
      case 7:
        // The back key on the title quits, which would end the run early.
        cmd = rng() % 4 || g.engine->sceneName() == "Title" ? "frames " + std::to_string(rng() % 60) : "back";
        break;
      case 8:
        if (rng() % 8 == 0) cmd = "load " + scenes[rng() % scenes.size()];
        break;
      case 9:
        if (rng() % 4 == 0) storeOddValues(g.prefs, rng);
        break;
      default:
        cmd = "frames " + std::to_string(1 + rng() % 10);
    }
    if (cmd.empty()) continue;
    std::istringstream in(cmd);
    auto parsed = plat::parseInputScript(in);
    ASSERT_FALSE(plat::failed(parsed)) << plat::failed(parsed)->text();
    std::ostringstream err;
    // A tapped button may be gone by the release (the press opened another screen): that is no fault.
    if (g.runner->run(std::get<0>(parsed), "random", err) != 0) {
      ASSERT_NE(err.str().find("no active object named"), std::string::npos) << err.str();
    }
  }
  EXPECT_EQ(g.errors, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Game, RandomInput, testing::ValuesIn(allScenes()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           for (char c : info.param)
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });
