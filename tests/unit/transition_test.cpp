// The background transition: fade out, move and swap the picture, fade in, then the next line.
#include <gtest/gtest.h>

#include "SCRIPTS/story/BackgroundScene.h"
#include "game_harness.h"
#include "test_classes.h"

namespace {

// The constructor's tap leaves the first line ready, so the next tap on the scene advances into
// the transition.
struct Transition : GameHarness {
  Transition() : GameHarness(std::string(MARISOT_TEST_DIR) + "/fixtures/story", MARISOT_CONTENT_DIR) {
    play("load Fixture Transition\nframes 1\ntap Scene");
  }
  ScenePlayer* player() const { return obj("Text")->behaviour<ScenePlayer>(); }
  plat::Object* background() const { return obj("Background"); }
};

}  // namespace

TEST(Transition, FadesOutMovesSwapsAndFadesIn) {
  Transition g;
  g.play("tap Scene");  // the advance from the line before
  EXPECT_EQ(g.text(), " ");
  EXPECT_EQ(g.text("Names"), " ");
  EXPECT_EQ(g.background()->sprite->material.a, 1.0f);
  g.play("tap Scene\ntap Skip");  // locked throughout
  // The taps above use up frames too: they make up the five that 96 falls short of 101.
  g.frames(96);                   // 101 frames of fading out
  EXPECT_EQ(g.background()->sprite->picture, "bg-street-night");
  EXPECT_NEAR(g.background()->sprite->material.a, 0, 1e-4);
  // Picture and position change together in the frame after the fade-out ends, while nothing can
  // be seen.
  g.frames(1);
  EXPECT_EQ(g.background()->sprite->picture, "bg-park-sunset");
  EXPECT_EQ(g.background()->position().y, FixtureTransition::kNewY);
  EXPECT_EQ(g.background()->position().x, FixtureTransition::kNewX);
  g.frames(100);  // and 101 of fading in
  EXPECT_EQ(g.text(), " ");
  g.frames(1);
  // No tap asks for step 20; the transition moves on by itself.
  EXPECT_EQ(g.player()->scene1Progress, 20);
  EXPECT_EQ(g.text(), "A");
  // The next line starts with the picture at 0.99, not at the full 1.0 it had before.
  EXPECT_NEAR(g.background()->sprite->material.a, 0.99f, 1e-4);
}

TEST(Transition, ARewindReleaseDuringItGoesBackOverTheNewBackground) {
  Transition g;
  g.play("tap Scene\nframes 20\ntap Rewind(Clone)");
  // About 182 of the 202 fading frames are left, so 200 see the transition through.
  g.frames(200);
  EXPECT_EQ(g.player()->scene1Progress, 0);
  EXPECT_EQ(g.text().substr(0, 1), "B");
  EXPECT_EQ(g.background()->sprite->picture, "bg-park-sunset");
}

TEST(Transition, RewindingOntoItPlaysItAgain) {
  Transition g;
  g.play("tap Scene\nwait 4\ntap Rewind(Clone)");
  // Step 10 is the transition itself. Its replay then leads back to step 0, not on to 20.
  EXPECT_EQ(g.player()->scene1Progress, 10);
  EXPECT_EQ(g.text(), " ");
  g.play("wait 4");
  EXPECT_EQ(g.player()->scene1Progress, 0);
}
