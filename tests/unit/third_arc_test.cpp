// Playing the third arc, "Scene2 - School Route" and its two routes, to each of its four endings the way a
// player does, and what is its own: the ending whose play counts at the exit (and whose Spanish script
// stores its number there), the night scene with two music objects, and one scene's Spanish plate.
#include <gtest/gtest.h>

#include "game_harness.h"

namespace {

using Player = GameHarness;

const char* const kLanguages[] = {"English", "French", "Spanish"};

// Taps on until step `step` of the running segment is fully shown.
void advanceTo(Player& g, int step) {
  for (int k = 0; k < 400 && !(g.player()->scene1Progress == step && g.player()->ready); ++k) g.play("tap Scene");
  ASSERT_EQ(g.player()->scene1Progress, step);
  ASSERT_TRUE(g.player()->ready);
}

}  // namespace

TEST(ThirdArc, BestFriendsCountsItsPlayAtTheExitAndSpanishStoresItsNumberThere) {
  for (int lang = 0; lang < 3; ++lang) {
    SCOPED_TRACE(kLanguages[lang]);
    // Leaving through the menu while the card is shown: no play; the ending recorded is the one that
    // "UnlockNext" holds, which in Spanish is still the one seen before.
    Player g;
    g.prefs.setInt("Language", lang);
    g.prefs.setInt("UnlockNext", 5);
    g.play("load Scene2 - Best Friends Ending\nframes 1");
    advanceTo(g, 90);
    EXPECT_EQ(g.pref("UnlockNext"), lang == 2 ? 5 : 9);
    g.play("tap Menu\ntap menuReturn\nwait 2");
    ASSERT_EQ(g.engine->sceneName(), "Title");
    EXPECT_EQ(g.pref("Playthroughs"), 0);
    EXPECT_EQ(g.pref("Ending9"), lang == 2 ? 0 : 1);
    EXPECT_EQ(g.pref("Ending5"), lang == 2 ? 1 : 0);

    // Entering the card twice and then leaving by the exit counts one play, and every language ends
    // with ending 9 recorded.
    Player h;
    h.prefs.setInt("Language", lang);
    h.play("load Scene2 - Best Friends Ending\nframes 1");
    advanceTo(h, 90);
    h.play("tap Rewind(Clone)");
    advanceTo(h, 80);
    advanceTo(h, 90);
    EXPECT_EQ(h.pref("Playthroughs"), 0);
    h.play("tap Scene\nwait 2");
    ASSERT_EQ(h.engine->sceneName(), "Title");
    EXPECT_EQ(h.pref("Playthroughs"), 1);
    EXPECT_EQ(h.pref("UnlockNext"), 9);
    EXPECT_EQ(h.pref("Ending9"), 1);
  }
}

TEST(ThirdArc, TheNightOutsideHerWindowFadesBothMusicsOnEveryWayOut) {
  for (bool byMenu : {true, false}) {
    SCOPED_TRACE(byMenu ? "menu return" : "exit");
    Player g;
    g.play("load Scene2 - Stalker Route\nframes 70");  // both musics have faded in
    plat::Object* music = g.obj("Music");
    plat::Object* night = g.obj("Night Music");
    ASSERT_NE(night, nullptr);
    ASSERT_EQ(music->audio->volume(), 1);
    ASSERT_EQ(night->audio->volume(), 1);
    if (byMenu) {
      g.play("tap Menu\ntap menuReturn");
    } else {
      advanceTo(g, 80);
      EXPECT_EQ(g.text("Names"), "You");  // the prompt is spoken, not thought
      g.frames(60);
      g.play("tap Choice 2");
      for (int k = 0; k < 100 && g.player()->whichChoice != 3; ++k) g.play("tap Scene");
      ASSERT_EQ(g.player()->whichChoice, 3);
    }
    g.frames(3 * 4);
    EXPECT_NEAR(music->audio->volume(), 0.8f, 0.051f);
    EXPECT_NEAR(night->audio->volume(), 0.8f, 0.051f);
    // She is inside the house: the heroine never comes into view.
    EXPECT_EQ(g.obj("Spot 1")->position(), (plat::Vec3{100, 100, 100}));
    g.play("wait 1");
    EXPECT_EQ(g.engine->sceneName(), byMenu ? "Title" : "Scene2 - Marisot Murder Ending");
  }
}

TEST(ThirdArc, TheIgnoredEndingHasASpanishThinkingPlateOfItsOwn) {
  struct Case {
    const char* scene;
    int language, step;
    const char* plate;
    int size;
  } cases[] = {
      {"Scene2 - Ignored Ending", 2, 0, "Tú (Pensando)", 65},
      {"Scene2 - Ignored Ending", 2, 30, "Tú (Pensando)", 65},
      {"Scene2 - Ignored Ending", 0, 10, "You (thinking)", 65},
      {"Scene2 - Ignored Ending", 1, 10, "Vous (pensant)", 55},
      {"Scene2 - Date Route", 2, 80, "Tú (pensando)", 65},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + kLanguages[c.language] + " step " + std::to_string(c.step));
    Player g;
    g.prefs.setInt("Language", c.language);
    g.play(std::string("load ") + c.scene + "\nframes 1");
    advanceTo(g, c.step);
    EXPECT_EQ(g.text("Names"), c.plate);
    EXPECT_EQ(g.obj("Names")->text->fontSize, c.size);
  }
}
