// The scene player: letter reveal, taps and Skip, plates, the step loop with its choices, rewinds and
// exits, on a small fixture scene and on ending 5; the heroine mover and the music fade.
#include <gtest/gtest.h>

#include <limits>

#include "SCRIPTS/stage/MoveSprite.h"
#include "SCRIPTS/story/ScenePlayer.h"
#include "SCRIPTS/story/arc1-murder/DuoEnding.h"
#include "game_harness.h"
#include "test_classes.h"

namespace {

const std::string kFixtures = std::string(MARISOT_TEST_DIR) + "/fixtures/story";
const std::string kL41 = std::string(41, 'x') + " yy zz end.";
const std::string kL42 = std::string(42, 'y') + " and the rest of it.";

struct Story : GameHarness {
  Story() : GameHarness(kFixtures, MARISOT_CONTENT_DIR) {}
  ScenePlayer* player() const {
    auto* o = obj("Text");
    return o ? o->behaviour<ScenePlayer>() : nullptr;
  }
  int step() const { return player()->scene1Progress; }
  // Taps the text area until the scene has shown `n` as a complete line.
  void advanceTo(int n) {
    for (int guard = 0; guard < 400 && !(step() == n && player()->ready); ++guard) play("tap Scene");
    ASSERT_EQ(step(), n);
    ASSERT_TRUE(player()->ready);
  }
  void enter(const std::string& scene) {
    play("load " + scene);
    frames(1);  // the scene's start shows the first letter
  }
};

}  // namespace

TEST(StoryReveal, OneLetterAFrameATapCompletesTheNextAdvances) {
  Story g;
  g.enter("Fixture Scene");
  EXPECT_EQ(g.text(), "F");
  g.frames(2);
  EXPECT_EQ(g.text(), "Fir");
  g.play("tap Scene");  // the press frame adds a letter, the release completes the line
  EXPECT_EQ(g.text(), "First line.");
  EXPECT_TRUE(g.player()->ready);
  g.play("tap Scene");
  EXPECT_EQ(g.step(), 10);
  EXPECT_EQ(g.text(), "x");
}

TEST(StoryReveal, BreaksAtTheFirstSpaceAfterLetter42) {
  struct Case {
    std::string line;
    std::vector<std::string> shown;
  } cases[] = {
      {kL41, {std::string(41, 'x') + " yy ", "zz end."}},
      {kL42, {std::string(42, 'y') + " ", "and the rest of it."}},
      {"ab " + std::string(60, 'z'), {"ab " + std::string(60, 'z')}},
      {story::endingCardText(5, 0), {"ENDING #5 ", "Play again to try and uncover all ", "of the different endings!"}},
  };
  for (auto& c : cases) EXPECT_EQ(story::displayLines(c.line), c.shown) << c.line;

  // The reveal itself, fast or slow, puts the same break in.
  Story g;
  g.enter("Fixture Scene");
  g.advanceTo(10);
  EXPECT_EQ(g.text(), std::string(41, 'x') + " yy \nzz end.");
  g.advanceTo(20);
  g.play("tap Scene");
  for (int k = 0; k < 80 && !g.player()->ready; ++k) g.frames(1);  // let the long line reveal slowly
  EXPECT_EQ(g.text(), std::string(42, 'y') + " \nand the rest of it.");
  EXPECT_EQ(g.player()->activateEnter, -20);
}

TEST(StorySkip, HoldShowsOneLineEveryTwoFramesAndStopsAtTheChoice) {
  Story g;
  g.enter("Fixture Scene");
  g.play("tap Scene");  // complete the first line
  ASSERT_TRUE(g.runner->pointAt("Skip"));
  g.runner->press();
  EXPECT_EQ(g.step(), 10);
  EXPECT_FALSE(g.player()->ready);
  g.frames(1);
  EXPECT_TRUE(g.player()->ready);
  g.frames(1);
  EXPECT_EQ(g.step(), 20);
  g.frames(1);
  EXPECT_TRUE(g.player()->ready);
  g.frames(40);
  // Locked by the ChoicePoint, the prompt reveals letter by letter and the panel waits.
  EXPECT_EQ(g.step(), 50);
  EXPECT_TRUE(g.player()->choiceWait);
  EXPECT_EQ(g.text(), "'Which way?'");
  EXPECT_TRUE(g.exists("murder choices(Clone)"));
  g.runner->release();
}

TEST(StorySkip, ActsOnlyWhileThePressBeganOnIt) {
  Story g;
  g.enter("Fixture Scene");
  g.play("tap Scene");
  g.play("press Scene\npoint 2.128089 -4.548794\nframes 5\nrelease");
  EXPECT_EQ(g.step(), 0);
  g.play("tap Skip");  // a short tap acts once, in the frame of the press
  EXPECT_EQ(g.step(), 10);
  EXPECT_FALSE(g.player()->ready);
}

TEST(StoryPlates, SizesTextsAndColoursPerLanguage) {
  struct Case {
    int language;
    const char* thinking;
    int size;
  } cases[] = {{0, "You (thinking)", 65}, {1, "Vous (pensant)", 55}, {2, "Tú (pensando)", 65}};
  for (auto& c : cases) {
    Story g;
    g.prefs.setInt("Language", c.language);
    g.enter("Fixture Scene");
    g.advanceTo(10);
    EXPECT_EQ(g.text("Names"), "Marisot");
    EXPECT_EQ(g.obj("Names")->text->fontSize, 100);
    EXPECT_EQ(g.obj("Names")->text->color, g.player()->h);
    g.advanceTo(20);
    EXPECT_EQ(g.text("Names"), c.thinking);
    EXPECT_EQ(g.obj("Names")->text->fontSize, c.size);
    EXPECT_EQ(g.obj("Text")->text->color, g.player()->i);
    g.advanceTo(40);  // "=" keeps the plate of the step before
    EXPECT_EQ(g.text("Names"), "Marisot");
  }
}

TEST(StoryChoices, ChoiceKeyBackOutAndANewPanel) {
  Story g;
  g.enter("Fixture Scene");
  g.play("hold Skip 40");
  ASSERT_TRUE(g.player()->choiceWait);
  EXPECT_EQ(g.player()->colorNumber, 50);

  g.play("tap Choice 2");
  EXPECT_EQ(g.player()->whichChoice, 2);
  EXPECT_EQ(g.text(), "B");
  EXPECT_EQ(g.pref("Choice 10"), 1);
  EXPECT_EQ(g.traced("log", {"\"text\":\"2\""}).size(), 1u);
  EXPECT_FALSE(g.exists("murder choices(Clone)"));

  // Rewinding below step 0 backs out: the branch's line and plate stay, the prompt returns 0.25 s later.
  g.play("tap Scene");
  g.play("tap Rewind(Clone)");
  EXPECT_EQ(g.player()->whichChoice, 0);
  EXPECT_EQ(g.step(), 1000);
  EXPECT_EQ(g.text(), "Branch two.");
  EXPECT_EQ(g.text("Names"), "You");
  g.play("tap Rewind(Clone)");  // locked meanwhile
  g.frames(12);
  EXPECT_EQ(g.text(), "Branch two.");
  g.frames(1);
  EXPECT_EQ(g.step(), 50);
  EXPECT_EQ(g.text(), "'");
  EXPECT_TRUE(g.exists("murder choices(Clone)"));
  EXPECT_EQ(g.pref("Choice 10"), 1);

  // A branch without a step 0 backs out in the same pass.
  g.frames(20);
  g.play("tap Choice 1");
  EXPECT_EQ(g.step(), 10);
  EXPECT_EQ(g.pref("Choice 9"), 1);
  g.play("tap Scene\ntap Rewind(Clone)");
  EXPECT_EQ(g.player()->whichChoice, 0);
  EXPECT_TRUE(g.player()->choiceWait);
}

TEST(StoryChoices, KeyIsStoredEvenWhenTheLanguageStartsNoScript) {
  Story g;
  g.enter("Fixture Scene");
  g.play("hold Skip 40");
  g.play("pref Language 3\ntap Choice 1");
  EXPECT_EQ(g.pref("Choice 9"), 1);
  EXPECT_EQ(g.text(), "'Which way?'");
}

TEST(StoryChoices, TurnaroundAfterARewindReleaseDuringThePrompt) {
  Story g;
  g.enter("Fixture Scene");
  g.play("hold Skip 12");  // the prompt has begun but is not complete
  ASSERT_EQ(g.step(), 50);
  ASSERT_FALSE(g.player()->ready);
  g.play("tap Rewind(Clone)");  // removes the panel and completes the prompt
  EXPECT_TRUE(g.player()->ready);
  g.frames(1);
  EXPECT_FALSE(g.exists("murder choices(Clone)"));
  g.play("tap Scene");  // climbs to 1000, turns back and reaches the ChoicePoint again
  EXPECT_EQ(g.step(), 50);
  EXPECT_TRUE(g.player()->whichWay);
  EXPECT_TRUE(g.exists("murder choices(Clone)"));
  g.frames(20);
  g.play("tap Rewind(Clone)");  // with the prompt complete, the same release rewinds
  EXPECT_EQ(g.step(), 40);
}

TEST(StoryRewind, ReRunsEventsWithoutUndoingThem) {
  Story g;
  g.enter("Fixture Scene");
  g.play("hold Skip 40\ntap Choice 1");
  g.advanceTo(20);
  plat::Object* her = g.obj("Spot 1");
  EXPECT_EQ(her->sprite->picture, "marisotAngry");
  g.frames(30);  // the hop is over
  float ground = her->position().y;
  g.play("tap Rewind(Clone)");
  EXPECT_EQ(g.step(), 10);
  EXPECT_EQ(her->sprite->picture, "marisotAngry");
  g.advanceTo(20);
  g.frames(8);
  EXPECT_GT(her->position().y, ground + 0.05f);  // the hop runs again
}

// The play count only grows: stored at the largest int, an ending leaves it there.
TEST(StoryEndings, ThePlayCountStopsAtTheLargestInt) {
  Story g;
  g.prefs.setInt("Playthroughs", std::numeric_limits<int>::max());
  g.enter("Scene - Duo Ending");
  g.advanceTo(100);
  g.play("tap Scene");
  EXPECT_EQ(g.step(), 125);
  EXPECT_EQ(g.pref("Playthroughs"), std::numeric_limits<int>::max());
}

TEST(StoryEndings, DuoEndingFloorCardAndExit) {
  Story g;
  g.enter("Scene - Duo Ending");
  EXPECT_EQ(g.step(), 10);
  EXPECT_EQ(g.text("Names"), "You (thinking)");
  g.play("tap Scene\ntap Rewind(Clone)");  // the RewindFloor shows step 10 again
  EXPECT_EQ(g.step(), 10);
  EXPECT_EQ(g.text().size(), 1u);
  g.advanceTo(100);
  g.play("tap Scene");  // 101 to 124 are crossed in one pass
  EXPECT_EQ(g.step(), 125);
  EXPECT_EQ(g.pref("UnlockNext"), 5);
  EXPECT_EQ(g.pref("Playthroughs"), 1);
  g.play("tap Scene\ntap Rewind(Clone)");
  EXPECT_EQ(g.step(), 100);
  g.advanceTo(125);
  EXPECT_EQ(g.text(), "ENDING #5 \nPlay again to try and uncover all \nof the different endings!");
  EXPECT_EQ(g.pref("Playthroughs"), 2);

  g.play("tap Scene");
  long placed = g.engine->frameNumber();
  EXPECT_TRUE(g.exists("Transfer(Clone)"));
  g.play("wait 1");
  auto titles = g.traced("scene", {"\"name\":\"Title\""});
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(GameHarness::frameOf(titles[1]) - placed, 36);
}

TEST(StoryEndings, MenuReturnLeavesFromAnyStepWithoutKeys) {
  Story g;
  g.enter("Scene - Duo Ending");
  g.frames(3);
  g.play("tap Menu");
  EXPECT_TRUE(g.exists("In Scene Menu(Clone)"));
  g.play("tap menuReturn");
  long placed = g.engine->frameNumber();
  g.play("wait 1");
  auto titles = g.traced("scene", {"\"name\":\"Title\""});
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(GameHarness::frameOf(titles[1]) - placed, 36);
  EXPECT_EQ(g.pref("UnlockNext"), 0);
  EXPECT_EQ(g.pref("Playthroughs"), 0);
}

TEST(StoryEndings, TypeBCardCountsItsPlayAtTheExit) {
  Story g;
  g.enter("Fixture Ending");
  g.advanceTo(10);
  EXPECT_EQ(g.pref("UnlockNext"), 9);
  EXPECT_EQ(g.pref("Playthroughs"), 0);
  g.play("tap Scene");
  EXPECT_EQ(g.pref("Playthroughs"), 1);
}

TEST(StoryEndings, ASceneClassEnteredAgainStartsLocked) {
  Story g;
  g.enter("Scene - Duo Ending");
  g.play("tap Menu\ntap menuReturn\nwait 1");
  ASSERT_EQ(g.engine->sceneName(), "Title");
  EXPECT_TRUE(DuoEnding::classWideIn(*g.engine).disabled);
  g.enter("Scene - Duo Ending");
  g.play("tap Scene");
  EXPECT_FALSE(g.player()->ready);  // the tap did not complete the line
  g.frames(200);
  EXPECT_TRUE(g.player()->ready);
  EXPECT_FALSE(DuoEnding::classWideIn(*g.engine).disabled);
}

TEST(StoryLanguage, AnUnknownLanguageStartsNoScript) {
  Story g;
  g.prefs.setInt("Language", 3);
  g.enter("Fixture Scene");
  g.play("frames 5\ntap Scene\ntap Scene\ntap Skip");
  EXPECT_EQ(g.text(), "");
  EXPECT_EQ(g.step(), -1);
}

TEST(StoryExit, AMissingTargetSceneIsRefusedNotSilent) {
  Story g;
  g.enter("Fixture Scene");
  g.play("hold Skip 40\ntap Choice 2\ntap Scene\ntap Scene\nwait 1");
  EXPECT_EQ(g.traced("refused", {"No Such Scene"}).size(), 1u);
  auto errors = g.takeErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("No Such Scene"), std::string::npos);
}

// ---------------------------------------------------------------- the heroine mover and the music

TEST(StoryStage, MoverEndsOnOneCoordinate) {
  Story g;
  g.enter("Fixture Scene");
  plat::Object* her = g.obj("Spot 1");
  auto* m = her->behaviour<MoveSprite>();
  plat::Engine& e = *g.engine;

  her->setPosition({0, -3, 20});  // already at the centre's x, but lower
  e.sendMessage(her, "moveCenter", 20);
  g.frames(1);
  EXPECT_EQ(m->movement, 0);
  EXPECT_NEAR(her->position().y, -3 + 20.0f / 60, 1e-4);

  her->setPosition({5, -9.5f, 20});  // already at the bottom's y
  e.sendMessage(her, "moveBottom", 60);
  g.frames(1);
  EXPECT_EQ(m->movement, 0);
  EXPECT_NEAR(her->position().x, 5 - 1.0f, 1e-3);

  // A move replaced in flight turns at once and ends at the new mark.
  her->setPosition({0, -1.2f, 20});
  e.sendMessage(her, "moveOffRight", 30);
  g.frames(12);
  EXPECT_NEAR(her->position().x, 6, 1e-3);
  e.sendMessage(her, "moveCenter", 20);
  g.frames(17);
  EXPECT_EQ(m->movement, 1);
  g.frames(1);
  EXPECT_EQ(m->movement, 0);
  EXPECT_EQ(her->position().x, 0);
}

TEST(StoryStage, HopsLast22And44Frames) {
  Story g;
  g.enter("Fixture Scene");
  plat::Object* her = g.obj("Spot 1");
  float ground = her->position().y;
  g.engine->sendMessage(her, "jump");
  g.frames(10);
  EXPECT_NEAR(her->position().y, ground + 0.11f, 1e-4);
  g.frames(11);
  EXPECT_NEAR(her->position().y, ground, 1e-4);
  g.engine->sendMessage(her, "doubleJump");
  g.frames(32);
  EXPECT_NEAR(her->position().y, ground + 0.11f, 1e-4);
  g.frames(11);
  EXPECT_NEAR(her->position().y, ground, 1e-4);
}

TEST(StoryStage, MusicFadesInAndOutAndTheTwoCancel) {
  Story g;
  g.enter("Fixture Scene");
  plat::Object* music = g.obj("Music");
  EXPECT_EQ(music->audio->volume(), 0);
  g.frames(3 * 21);
  EXPECT_EQ(music->audio->volume(), 1);
  g.engine->sendMessage(music, "musicFader");
  g.frames(3 * 10);
  EXPECT_NEAR(music->audio->volume(), 0.5f, 1e-4);

  Story h;
  h.enter("Fixture Scene");
  h.engine->sendMessage(h.obj("Music"), "musicFader");
  h.frames(3 * 10);
  EXPECT_LE(h.obj("Music")->audio->volume(), 0.05f);
}

// Scene scripts are kept by the content that read them: two contents over one folder with different
// fallbacks never share a script.
TEST(StoryScripts, AreKeptByTheContentThatReadThem) {
  const std::filesystem::path stage = std::filesystem::path(MARISOT_TEST_DIR) / "fixtures" / "stage";
  plat::Content withFixtures(stage, kFixtures), withGame(stage, MARISOT_CONTENT_DIR);
  EXPECT_EQ(story::sceneScript(withFixtures, "FixtureScene").cls, "FixtureScene");
  EXPECT_THROW(story::sceneScript(withGame, "FixtureScene"), plat::ContentError);
  EXPECT_EQ(story::sceneScript(withGame, "DuoEnding").cls, "DuoEnding");
  EXPECT_THROW(story::sceneScript(withFixtures, "DuoEnding"), plat::ContentError);
}

// A content error met during play is reported once, with an "error" trace line; only the call that met
// it ends, and the scene stays playable: its Menu still leads back to the title.
TEST(StoryContentErrors, AStorySceneWithNoScriptIsReportedAndStaysPlayable) {
  Story g;
  g.enter("Fixture Unscripted");
  g.play("tap Scene\ntap Scene\nhold Skip 10");
  auto errors = g.takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("scripts/FixtureUnscripted.yaml:0: "), std::string::npos) << errors[0];
  ASSERT_EQ(g.traced("error").size(), 1u);
  EXPECT_EQ(g.fields(g.traced("error")[0]).text("text"), errors[0]);
  EXPECT_EQ(g.engine->sceneName(), "Fixture Unscripted");
  g.play("tap Menu\ntap menuReturn\nwait 1");
  EXPECT_EQ(g.engine->sceneName(), "Title");
  EXPECT_EQ(g.traced("error").size(), 1u);
}

TEST(StoryContentErrors, AChoicePanelNamingAMissingTemplateEndsOnlyThePass) {
  Story good, broken;
  good.enter("Fixture Scene");
  broken.enter("Fixture Broken Panel");
  good.play("hold Skip 40");
  broken.play("hold Skip 40");
  ASSERT_TRUE(good.exists("murder choices(Clone)"));
  auto errors = broken.takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken choices.yaml:6: no template 'no such burst'"), std::string::npos) << errors[0];
  auto errorLines = broken.traced("error");
  ASSERT_EQ(errorLines.size(), 1u);
  // Up to the failing copy both runs show the same: the same lines, the same text, the same step.
  const long failed = broken.frameOf(errorLines[0]);
  auto before = [&](const Story& s) {
    std::vector<std::string> lines;
    std::istringstream in(s.out.str());
    for (std::string l; std::getline(in, l);)
      if (s.frameOf(l) <= failed && s.fields(l).text("ev") != "error" && s.fields(l).text("ev") != "scene")
        lines.push_back(l);
    return lines;
  };
  EXPECT_EQ(before(broken), before(good));
  EXPECT_EQ(broken.text(), good.text());
  EXPECT_EQ(broken.step(), 50);
  EXPECT_FALSE(broken.exists("broken choices(Clone)"));
  EXPECT_FALSE(broken.exists("broken choices")) << "the broken copy left nothing behind";
  broken.play("tap Menu\ntap menuReturn\nwait 1");
  EXPECT_EQ(broken.engine->sceneName(), "Title");
}
