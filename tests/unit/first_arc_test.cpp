// What is particular to the first arc: its rewinds through a branch, its prompts and plates, the
// heroine put out of view, and a card counted again. Its endings are played in endings_test.cpp.
#include <gtest/gtest.h>

#include "SCRIPTS/story/ScenePlayer.h"
#include "SCRIPTS/story/arc1-murder/insaneending.h"
#include "game_harness.h"

namespace {

using Player = GameHarness;

}  // namespace

TEST(FirstArc, RewindThroughABranchReRunsItsMovesAndFaces) {
  Player g;
  g.prefs.setInt("introDone", 1);
  g.play("load Scene - Murder Route\nframes 1");
  for (int k = 0; k < 400 && !g.player()->choiceWait; ++k) g.play("tap Scene");
  g.frames(60);
  g.play("tap Choice 1");
  ASSERT_EQ(g.player()->scene1Progress, 10);  // branch 1 has no step 0
  EXPECT_EQ(g.pref("Choice 9"), 1);
  for (int k = 0; k < 400 && !(g.player()->scene1Progress == 150 && g.player()->ready); ++k) g.play("tap Scene");
  ASSERT_EQ(g.player()->scene1Progress, 150);
  for (int k = 0; k < 400 && g.player()->scene1Progress != 10; ++k) g.play("tap Rewind(Clone)\ntap Scene");
  ASSERT_EQ(g.player()->scene1Progress, 10);
  g.frames(300);
  plat::Object* her = g.obj("Spot 1");
  // The last move re-run on the way back was step 100's, off to the right; the last face step 40's.
  EXPECT_NEAR(her->position().x, g.obj("Mark Right Off")->position().x, 1e-3);
  EXPECT_EQ(her->sprite->picture, "marisotShocked");
  // One more rewind at step 10 backs out of the branch at once; the prompt returns 0.25 s later.
  g.play("tap Rewind(Clone)");
  EXPECT_EQ(g.player()->whichChoice, 0);
  g.play("wait 0.3");
  EXPECT_EQ(g.player()->scene1Progress, 310);
  EXPECT_TRUE(g.exists("murder choices(Clone)"));
  EXPECT_EQ(her->sprite->picture, "marisotShocked");
}

TEST(FirstArc, PromptsAndSpecialPlates) {
  struct Case {
    const char* scene;
    int promptStep;
    const char* plate;
  } cases[] = {{"Scene - Murder Route", 310, "You (thinking)"},
               {"Scene - Dungeon Route", 130, "You"},
               {"Scene - Cafe Route", 200, "You (thinking)"}};
  for (auto& c : cases) {
    Player g;
    g.play(std::string("load ") + c.scene + "\nframes 1");
    for (int k = 0; k < 400 && !g.player()->choiceWait; ++k) g.play("tap Scene");
    EXPECT_EQ(g.player()->scene1Progress, c.promptStep) << c.scene;
    EXPECT_EQ(g.text("Names"), c.plate) << c.scene;
  }
}

TEST(FirstArc, ThePsychiatristsPlateInEveryLanguage) {
  const char* plates[] = {"Psychiatrist", "Psychiatre", "Psiquiatra"};
  for (int lang = 0; lang < 3; ++lang) {
    Player g;
    g.prefs.setInt("Language", lang);
    g.play("load Scene - Insanity Ending\nframes 1");
    EXPECT_EQ(g.text("Names"), plates[lang]);
    EXPECT_EQ(g.obj("Names")->text->fontSize, 65);
    auto* scene = g.obj("Text")->behaviour<insaneending>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(g.obj("Text")->text->color, scene->nn);
    EXPECT_EQ(g.obj("Names")->text->color, scene->nn);
  }
}

TEST(FirstArc, TheCafeBranchPutsHerOutOfViewAndThePoliceSpeakSpanish) {
  Player g;
  g.prefs.setInt("Language", 2);
  g.play("load Scene - Cafe Route\nframes 1");
  for (int k = 0; k < 400 && !g.player()->choiceWait; ++k) g.play("tap Scene");
  g.frames(120);
  g.play("tap Choice 1");
  for (int k = 0; k < 100 && g.player()->scene1Progress != 30; ++k) g.play("tap Scene");
  plat::Object* her = g.obj("Spot 1");
  EXPECT_EQ(her->position(), (plat::Vec3{100, 100, 100}));  // at once, no slide
  g.play("tap Scene\ntap Rewind(Clone)");
  EXPECT_EQ(g.player()->scene1Progress, 20);
  g.frames(60);
  EXPECT_EQ(her->position(), (plat::Vec3{100, 100, 100}));

  Player h;
  h.prefs.setInt("Language", 2);
  h.play("load Scene - Cafe Route\nframes 1");
  for (int k = 0; k < 400 && !h.player()->choiceWait; ++k) h.play("tap Scene");
  h.frames(120);
  h.play("tap Choice 2");
  for (int k = 0; k < 200 && h.player()->scene1Progress != 80; ++k) h.play("tap Scene");
  EXPECT_EQ(h.text("Names"), "Policia");
  EXPECT_EQ(h.obj("Text")->text->color, h.player()->c);
}

TEST(FirstArc, ARewindFromACardAndANewAdvanceCountAnotherPlay) {
  Player g;
  g.play("load Scene - Slave Ending\nframes 1");
  for (int k = 0; k < 400 && g.player()->scene1Progress != 120; ++k) g.play("tap Scene");
  EXPECT_EQ(g.pref("UnlockNext"), 7);
  EXPECT_EQ(g.pref("Playthroughs"), 1);
  g.play("tap Scene\ntap Rewind(Clone)");
  EXPECT_EQ(g.player()->scene1Progress, 110);
  g.play("tap Scene\ntap Scene");
  EXPECT_EQ(g.player()->scene1Progress, 120);
  EXPECT_EQ(g.pref("Playthroughs"), 2);
}
