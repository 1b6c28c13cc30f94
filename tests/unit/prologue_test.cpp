// The prologue: its fades, the intro card and flash, the four-way choice and its panels by endings
// seen, and the exits in each language.
#include <gtest/gtest.h>

#include "SCRIPTS/story/prologue/MovementScript.h"
#include "SCRIPTS/story/prologue/TestScript.h"
#include "game_harness.h"

namespace {

// Plays the prologue scene through scripted taps and frame steps, then checks its step, lock,
// sprites and traced scene loads. A test builds its own game, stores any preferences it needs
// before enter(), and then goes on with advanceTo() or toChoice(). The script is looked up afresh
// on the object named "Text" at each query, so a scene has to be loaded first. Timings are counted
// in frames, where half a second is 30.
struct Prologue : GameHarness {
  TestScript* player() const {
    auto* o = obj("Text");
    return o ? o->behaviour<TestScript>() : nullptr;
  }
  // Uses the result of player() unchecked, so call it only after enter().
  int step() const { return player()->scene1Progress; }
  bool locked() const { return TestScript::classWideIn(*engine).disabled; }
  void enter() {
    play("load test Scene");
    frames(1);
  }
  // Taps on until `n` is shown complete; the intro card is waited out or, when it may be, tapped.
  void advanceTo(int n) {
    // All three conditions are needed: the step can already be `n` while its line is still being
    // revealed or the card still covers the scene. The guard ends a stuck run after 3000 rounds,
    // so the check below reports it instead of the test hanging.
    for (int guard = 0; guard < 3000 && !(step() == n && player()->ready && !exists("marisot intro bg")); ++guard) {
      if (auto* card = engine->find("marisot intro bg")) {
        if (pref("introDone") == 1 && card->behaviour<MovementScript>()->ready)
          play("tap marisot intro bg");
        else
          frames(1);
      } else {
        play("tap Scene");
      }
    }
    // A failed ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_EQ(step(), n);
  }
  void toChoice() {
    advanceTo(210);
    ASSERT_TRUE(player()->choiceWait);
  }
};

}  // namespace

TEST(Prologue, PanelByEndingsSeen) {
  // The counts sit on both sides of each change of panel: 4 and 5, then 9 and 10, with 16 as the
  // top.
  struct Case {
    int seen;
    const char* panel;
  } cases[] = {{0, "prologue choices 2"}, {4, "prologue choices 2"},  {5, "prologue choices 3"},
               {9, "prologue choices 3"}, {10, "prologue choices 4"}, {16, "prologue choices 4"}};
  for (auto& c : cases) {
    Prologue g;
    g.prefs.setInt("introDone", 1);
    for (int k = 1; k <= c.seen; ++k) g.prefs.setInt("Ending" + std::to_string(k), 1);
    // Only keys that read exactly 1 count, and "Ending0" is not one of them.
    g.prefs.setInt("Ending0", 1);
    // With four endings seen, the stray "Ending0" and this 2 must leave the total at 4; counting
    // either would give 5 and bring up the next panel. At 16 the key has to keep its 1.
    if (c.seen < 16) g.prefs.setInt("Ending16", 2);
    g.enter();
    g.toChoice();
    EXPECT_EQ(g.player()->endingTotal, c.seen);
    EXPECT_TRUE(g.exists(std::string(c.panel) + "(Clone)")) << c.seen;
    EXPECT_NEAR(g.obj(std::string(c.panel) + "(Clone)")->position().y, 2, 1e-6);
  }
}

TEST(Prologue, OpeningFadeAndTheRewindAtStepZeroHoldTheLockFor101Frames) {
  Prologue g;
  g.enter();
  EXPECT_TRUE(g.locked());
  EXPECT_EQ(g.obj("bar")->sprite->material.a, 0);
  g.play("tap Menu");  // the menu works during the fade
  EXPECT_TRUE(g.exists("In Scene Menu(Clone)"));
  g.play("tap menuClose");
  g.advanceTo(0);
  EXPECT_FALSE(g.locked());
  EXPECT_NEAR(g.obj("bar")->sprite->material.a, 1.0f, 1e-4);  // a hundred single-precision steps of 0.01
  std::string first = g.text();

  // Step 0 has nothing before it, so the rewind replays the opening fade. The old line stays up
  // for 100 frames, and frame 101 shows the first character of the new reveal.
  g.play("tap Rewind(Clone)");
  EXPECT_TRUE(g.locked());
  g.frames(100);
  EXPECT_EQ(g.text(), first);
  EXPECT_TRUE(g.locked());
  g.frames(1);
  EXPECT_EQ(g.text().size(), 1u);
  EXPECT_EQ(g.step(), 0);
}

TEST(Prologue, RewindFromStep20RunsTheBackgroundFadeThenStep10OnTheNarratorsPlate) {
  Prologue g;
  g.enter();
  g.advanceTo(20);
  EXPECT_NEAR(g.obj("Background")->sprite->material.a, 1.0f, 1e-4);
  g.play("tap Rewind(Clone)");
  EXPECT_EQ(g.step(), 15);
  EXPECT_EQ(g.obj("Background")->sprite->material.a, 0);
  EXPECT_TRUE(g.locked());
  g.frames(101);
  EXPECT_FALSE(g.locked());
  EXPECT_EQ(g.text("Names"), " ");
  g.play("tap Scene\ntap Rewind(Clone)");
  EXPECT_EQ(g.step(), 10);
  EXPECT_EQ(g.text("Names"), " ");
  EXPECT_EQ(g.obj("Text")->text->color, g.player()->n);
}

TEST(Prologue, TheIntroCardLocksAndHandsBack) {
  Prologue g;
  g.enter();
  g.advanceTo(130);
  g.play("tap Scene");
  ASSERT_TRUE(g.exists("marisot intro bg"));
  EXPECT_TRUE(g.exists("Flash(Clone)"));
  EXPECT_EQ(g.obj("Music")->audio->volume(), 0);
  EXPECT_TRUE(g.locked());
  g.play("tap Scene\ntap Skip");  // locked: nothing advances
  EXPECT_EQ(g.step(), 140);
  g.play("tap Menu");
  EXPECT_TRUE(g.exists("In Scene Menu(Clone)"));
  g.play("tap menuClose");

  // The first intro of an installation cannot be skipped.
  g.play("wait 0.6\ntap marisot intro bg");
  EXPECT_TRUE(g.exists("marisot intro bg"));
  for (int k = 0; k < 3000 && g.exists("marisot intro bg"); ++k) g.frames(1);
  EXPECT_FALSE(g.exists("marisot intro bg"));
  // The hand-over stores this, not the placing of the card: a card removed early by a rewind
  // leaves it at 0.
  EXPECT_EQ(g.pref("introDone"), 1);
  EXPECT_EQ(g.obj("Spot 1")->sprite->picture, "marisotCrying");
  EXPECT_EQ(g.step(), 150);
  EXPECT_EQ(g.obj("Music")->audio->volume(), 1);
  EXPECT_TRUE(g.exists("Flash(Clone)"));  // the second flash of the visit
}

TEST(Prologue, ALaterIntroCanBeTappedAwayOnlyFromHalfASecondOn) {
  Prologue g;
  g.prefs.setInt("introDone", 1);
  g.enter();
  g.advanceTo(130);
  g.play("tap Scene");
  long placed = g.engine->frameNumber();
  g.play("wait 0.3\ntap marisot intro bg");
  EXPECT_TRUE(g.exists("marisot intro bg"));
  g.play("wait 0.3\ntap marisot intro bg");
  // The two waits make 36 frames, one tap before the half second and one after it. Staying below
  // 60 leaves room for the taps' own frames.
  EXPECT_LT(g.engine->frameNumber() - placed, 60);
  g.frames(1);
  EXPECT_FALSE(g.exists("marisot intro bg"));
  EXPECT_EQ(g.step(), 150);
}

TEST(Prologue, ALaterIntroIgnoresATapFromElsewhereAndATapAfterItsSlide) {
  Prologue g;
  g.prefs.setInt("introDone", 1);
  g.enter();
  g.advanceTo(130);
  g.play("tap Scene\nwait 0.6");
  // The press must begin on the picture too.
  g.play("press Menu\nrelease marisot intro bg");
  EXPECT_TRUE(g.exists("marisot intro bg"));
  plat::Object* card = g.engine->find("marisot intro bg");
  // This pointer stays usable after the loop because the card outlives the end of its slide, until
  // the hand-over's wait is over.
  auto* slide = card->behaviour<MovementScript>();
  for (int k = 0; k < 3000 && !slide->done; ++k) g.frames(1);
  ASSERT_TRUE(slide->done);
  // Once the slide has ended, only the hand-over's own wait brings the prologue back.
  g.play("tap marisot intro bg");
  EXPECT_TRUE(g.exists("marisot intro bg"));
  EXPECT_EQ(g.step(), 140);
  g.play("wait 1.3");
  EXPECT_FALSE(g.exists("marisot intro bg"));
  EXPECT_EQ(g.step(), 150);
}

TEST(Prologue, TheFlashFadesIn21Frames) {
  Prologue g;
  g.enter();
  g.advanceTo(130);
  g.play("tap Scene");  // the flash is placed; it starts next frame
  // A reference rather than a plain pointer, because the flash is destroyed during the test and
  // the last check needs to see it turn empty.
  plat::ObjRef flash = g.engine->find("Flash(Clone)");
  ASSERT_TRUE(flash);
  g.frames(1);
  EXPECT_EQ(flash->sprite->material.a, 1.0f);
  // Alpha falls by 0.05 a frame: 1 on the first frame, 0.5 ten frames later, 0 on frame 21. The
  // object stays on, invisible, and is still there at frame 80 but gone by frame 82.
  g.frames(10);
  EXPECT_NEAR(flash->sprite->material.a, 0.5f, 1e-4);
  g.frames(10);
  EXPECT_NEAR(flash->sprite->material.a, 0.0f, 1e-4);
  g.frames(59);
  EXPECT_TRUE(flash);
  g.frames(2);
  EXPECT_FALSE(flash);
}

TEST(Prologue, RewindRemovesTheCardWithNoFlashAndNoIntroDone) {
  Prologue g;
  g.enter();
  g.advanceTo(130);
  g.play("tap Scene\nwait 1");
  g.play("tap Rewind(Clone)");
  g.frames(1);
  EXPECT_FALSE(g.exists("Intro Card(Clone)"));
  EXPECT_FALSE(g.locked());
  EXPECT_EQ(g.step(), 130);
  // Two seconds outlast the first flash, so one found now would come from a hand-over that the
  // rewind should have cancelled.
  g.play("wait 2");
  EXPECT_FALSE(g.exists("Flash(Clone)"));
  EXPECT_EQ(g.pref("introDone"), 0);
  EXPECT_EQ(g.obj("Music")->audio->volume(), 0);
}

TEST(Prologue, RewindFromStep150SilencesTheMusicAndPlacesNoCard) {
  Prologue g;
  g.prefs.setInt("introDone", 1);
  g.enter();
  g.advanceTo(150);
  EXPECT_EQ(g.obj("Music")->audio->volume(), 1);
  g.play("wait 2\ntap Rewind(Clone)");
  // The rewind passes over 140, the step at which the card stands, so the card is not placed
  // again.
  EXPECT_EQ(g.step(), 130);
  EXPECT_EQ(g.obj("Music")->audio->volume(), 0);
  EXPECT_FALSE(g.exists("Intro Card(Clone)"));
}

TEST(Prologue, AChoiceInEachLanguageWithItsExitWait) {
  // `seen` opens a panel that holds the wanted button: choice 3 is tapped with five endings seen
  // and choice 4 with ten.
  struct Case {
    int language, seen, choice;
    const char* target;
    long wait;
  } cases[] = {{0, 0, 1, "Scene - Murder Route", 30},
               {1, 5, 3, "Scene2 - School Route", 36},
               {2, 10, 4, "Scene4 - Cafe Route", 36}};
  for (auto& c : cases) {
    Prologue g;
    g.prefs.setInt("Language", c.language);
    g.prefs.setInt("introDone", 1);
    for (int k = 1; k <= c.seen; ++k) g.prefs.setInt("Ending" + std::to_string(k), 1);
    g.enter();
    g.toChoice();
    g.play("tap Choice " + std::to_string(c.choice));
    EXPECT_EQ(g.pref("Choice " + std::to_string(c.choice)), 1);
    EXPECT_EQ(g.player()->whichChoice, c.choice);
    // Run the branch to its exit.
    for (int k = 0; k < 400 && !g.exists("Transfer(Clone)"); ++k) g.play("tap Scene");
    long placed = g.engine->frameNumber();
    g.play("wait 1");
    auto loads = g.traced("scene", {std::string("\"name\":\"") + c.target + "\""});
    auto refused = g.traced("refused", {std::string("\"name\":\"") + c.target + "\""});
    // Either trace marks the moment the exit asks for its target, and exactly one request may
    // appear within the second.
    ASSERT_EQ(loads.size() + refused.size(), 1u) << c.target;
    EXPECT_EQ(GameHarness::frameOf(loads.empty() ? refused[0] : loads[0]) - placed, c.wait) << c.language;
  }
}

TEST(Prologue, MenuReturnWaitsHalfASecondInEveryLanguage) {
  for (int language : {0, 1, 2}) {
    Prologue g;
    g.prefs.setInt("Language", language);
    g.enter();
    g.play("frames 3\ntap Menu\ntap menuReturn");
    long placed = g.engine->frameNumber();
    g.play("wait 1");
    auto titles = g.traced("scene", {"\"name\":\"Title\""});
    // The first title load is the game's own start; the second is the return from the menu.
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(GameHarness::frameOf(titles[1]) - placed, 30) << language;
  }
}
