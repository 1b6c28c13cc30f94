// The second arc, played the way a player does: from the title through "Start" and the prologue's
// second choice to each of the four endings and back, and the arc's own pieces: the garden's
// background transition with its petals, the nurse's plate, her surprised face, and the farewell
// whose plates swap in French.
#include <gtest/gtest.h>

#include <set>

#include "SCRIPTS/story/SceneScript.h"
#include "SCRIPTS/story/arc2-sad/HospitalRouteScript.h"
#include "SCRIPTS/story/arc2-sad/ReturnToHospitalScriptEnding.h"
#include "game_harness.h"

namespace {

struct Player : GameHarness {
  // Starts a story scene directly, in a language.
  void open(const std::string& scene, int language) {
    prefs.setInt("Language", language);
    play("load " + scene + "\nframes 1");
  }
  // Taps on until the line of `step` in the running segment has been revealed in full.
  void advanceTo(int step) {
    for (int k = 0; k < 400 && player()->scene1Progress != step; ++k) play("tap Scene");
    ASSERT_EQ(player()->scene1Progress, step);
    finishLine();
  }
  void finishLine() {
    for (int k = 0; k < 400 && !player()->ready; ++k) frames(1);
  }
  void choose(int k) {
    finishLine();
    play("tap Choice " + std::to_string(k));
  }
  // A line as the reveal shows it once complete, with its automatic breaks.
  static std::string revealed(const std::string& line) {
    std::string out;
    for (auto& l : story::displayLines(line)) out += (out.empty() ? "" : "\n") + l;
    return out;
  }
  std::string lineOf(const std::string& cls, int segment, int step, int language) {
    return story::sceneScript(content, cls).segments[segment].at(step)->lines[language];
  }
};

}  // namespace

TEST(SecondArc, TheGardenBloomsAndItsFirstLineCanBeCompletedByATap) {
  Player g;
  g.open("Scene - Hospital Route", 0);
  plat::Object* bg = g.obj("Background");
  g.advanceTo(100);
  EXPECT_EQ(g.text("Names"), "You");
  g.play("tap Scene");
  EXPECT_EQ(g.text(), " ");
  EXPECT_EQ(g.text("Names"), " ");
  EXPECT_EQ(g.countNamed("hospital petals(Clone)"), 0);
  for (int k = 0; k < 400 && g.player()->scene1Progress != 120; ++k) g.frames(1);
  ASSERT_EQ(g.player()->scene1Progress, 120);  // shown without a tap
  EXPECT_EQ(bg->sprite->picture, "bg-hospital-garden-2");
  EXPECT_EQ(bg->position().x, HospitalRouteScript::kNewX);
  EXPECT_EQ(bg->position().y, HospitalRouteScript::kNewY);
  EXPECT_NEAR(bg->sprite->material.a, 0.99f, 1e-4);
  ASSERT_EQ(g.countNamed("hospital petals(Clone)"), 1);
  EXPECT_EQ(g.obj("hospital petals(Clone)")->position(), (plat::Vec3{0, 11, 60}));
  EXPECT_EQ(g.text("Names"), "You (thinking)");

  // The transition's lock is gone by the time its next line appears: a tap completes the line.
  ASSERT_FALSE(g.player()->ready);
  g.play("tap Scene");
  EXPECT_TRUE(g.player()->ready);
  EXPECT_EQ(g.player()->scene1Progress, 120);
  EXPECT_EQ(g.text(), g.revealed(g.lineOf("HospitalRouteScript", 0, 120, 0)));

  // Rewinding over it plays it again, with a second fall of petals, and lands on step 100.
  g.play("tap Rewind(Clone)");
  for (int k = 0; k < 400 && g.player()->scene1Progress != 100; ++k) g.frames(1);
  EXPECT_EQ(g.player()->scene1Progress, 100);
  EXPECT_EQ(g.countNamed("hospital petals(Clone)"), 2);
  EXPECT_EQ(bg->sprite->picture, "bg-hospital-garden-2");
}

TEST(SecondArc, TheNursesPlateInEveryLanguage) {
  const char* plates[] = {"Nurse", "Infirmière", "Enfermera"};
  for (int lang = 0; lang < 3; ++lang) {
    SCOPED_TRACE(plates[lang]);
    Player g;
    g.open("Scene - Hospital Ending", lang);
    g.advanceTo(30);
    auto* scene = g.obj("Text")->behaviour<ReturnToHospitalScriptEnding>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(g.text("Names"), plates[lang]);
    EXPECT_EQ(g.obj("Names")->text->fontSize, 100);
    EXPECT_EQ(g.obj("Text")->text->color, scene->nu);
    EXPECT_EQ(g.obj("Names")->text->color, scene->nu);
    EXPECT_NE(scene->nu, scene->y);  // the scene gives her a colour of her own
    g.advanceTo(40);
    EXPECT_EQ(g.obj("Text")->text->color, scene->y);
  }
}

TEST(SecondArc, SheWakesAndRisesToTheCentreAtTheEnd) {
  Player g;
  g.open("Scene - Hospital Ending", 0);
  plat::Object* her = g.obj("Spot 1");
  const plat::Vec3 start = her->position();
  g.advanceTo(270);
  EXPECT_EQ(her->position(), start);  // out of view below the bed until she wakes
  g.advanceTo(280);
  g.frames(120);
  EXPECT_EQ(her->position().y, g.obj("Mark Center")->position().y);
  EXPECT_EQ(her->sprite->picture, "marisotThinking");
  g.advanceTo(300);
  EXPECT_EQ(her->sprite->picture, "marisotSmile");
}

TEST(SecondArc, TheMusicStoreShowsHerSurprisedFace) {
  Player g;
  g.open("Scene - Music Route", 0);
  g.advanceTo(150);
  EXPECT_EQ(g.obj("Spot 1")->sprite->picture, "marisotThinking");
  g.advanceTo(160);
  EXPECT_EQ(g.obj("Spot 1")->sprite->picture, "marisotSurprised");
}

TEST(SecondArc, TheFarewellLinesSwapPlatesInFrench) {
  struct Case {
    int lang;
    const char* at120;
    int size120;
    const char* at130;
    int size130;
  } cases[] = {{0, "You (thinking)", 65, "You", 100},
               {1, "Vous", 100, "Vous (pensant)", 55},
               {2, "Tú (pensando)", 65, "Tú", 100}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.at120);
    Player g;
    g.open("Scene - Music Route", c.lang);
    g.advanceTo(370);
    g.choose(2);
    g.advanceTo(120);
    EXPECT_EQ(g.text("Names"), c.at120);
    EXPECT_EQ(g.obj("Names")->text->fontSize, c.size120);
    g.advanceTo(130);
    EXPECT_EQ(g.text("Names"), c.at130);
    EXPECT_EQ(g.obj("Names")->text->fontSize, c.size130);
  }
}

TEST(SecondArc, ThePushAwayBranchStartsAtItsStep10AndBacksOutFromThere) {
  Player g;
  g.open("Scene - Music Route", 2);
  g.advanceTo(370);
  g.choose(2);
  EXPECT_EQ(g.player()->scene1Progress, 10);
  EXPECT_EQ(g.text("Names"), "Tú");
  EXPECT_EQ(g.pref("Choice 12"), 1);
  g.advanceTo(20);
  g.play("tap Rewind(Clone)");
  EXPECT_EQ(g.player()->scene1Progress, 10);
  g.finishLine();
  g.play("tap Rewind(Clone)");  // no stop at the empty step 0: straight back to the prompt
  EXPECT_EQ(g.player()->whichChoice, 0);
  EXPECT_FALSE(g.exists("music choices(Clone)"));
  g.play("wait 0.3");
  EXPECT_EQ(g.player()->scene1Progress, 370);
  EXPECT_TRUE(g.exists("music choices(Clone)"));
  EXPECT_EQ(g.pref("Choice 12"), 1);
  g.choose(1);
  EXPECT_EQ(g.player()->scene1Progress, 0);
  EXPECT_EQ(g.pref("Choice 11"), 1);
  EXPECT_EQ(g.pref("Choice 12"), 1);
}
