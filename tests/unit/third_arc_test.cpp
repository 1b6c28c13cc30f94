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

TEST(ThirdArc, EveryEndingFromTheTitle) {
  struct Case {
    int route, ending;  // the school route's choice, then the route scene's choice
    const char* routeScene;
    const char* endingScene;
    int routeKey, endingKey, number;
  } cases[] = {
      {1, 1, "Scene2 - Stalker Route", "Scene2 - Jail Ending", 17, 19, 11},
      {1, 2, "Scene2 - Stalker Route", "Scene2 - Marisot Murder Ending", 17, 20, 12},
      {2, 1, "Scene2 - Date Route", "Scene2 - Best Friends Ending", 18, 21, 9},
      {2, 2, "Scene2 - Date Route", "Scene2 - Ignored Ending", 18, 22, 10},
  };
  for (int lang : {0, 2}) {
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(kLanguages[lang]) + " " + c.endingScene);
      Player g;
      // The prologue offers its third way only to a player who has seen five endings.
      for (int k = 1; k <= 5; ++k) g.prefs.setInt("Ending" + std::to_string(k), 1);
      g.play(std::string("frames 1\ntap ") + kLanguages[lang] + "\nwait 1\ntap Start\nwait 1");
      ASSERT_EQ(g.engine->sceneName(), "test Scene");
      g.playScene(3);
      ASSERT_EQ(g.engine->sceneName(), "Scene2 - School Route");
      g.playScene(c.route);
      ASSERT_EQ(g.engine->sceneName(), c.routeScene);
      g.playScene(c.ending);
      ASSERT_EQ(g.engine->sceneName(), c.endingScene);
      g.playScene(0);
      ASSERT_EQ(g.engine->sceneName(), "Title");
      g.play("wait 2");  // the overlay fades out over the title and records the ending

      std::vector<std::string> expected = {"Title", "Title", "test Scene", "Scene2 - School Route", c.routeScene,
                                           c.endingScene, "Title"};
      EXPECT_EQ(g.scenesVisited(), expected);
      EXPECT_EQ(g.pref("Language"), lang);
      EXPECT_EQ(g.pref("Choice 3"), 1);
      for (int key = 17; key <= 22; ++key) {
        int taken = key == c.routeKey || key == c.endingKey;
        EXPECT_EQ(g.pref("Choice " + std::to_string(key)), taken) << key;
      }
      EXPECT_EQ(g.pref("UnlockNext"), c.number);
      EXPECT_EQ(g.pref("Playthroughs"), 1);
      for (int k = 9; k <= 12; ++k) EXPECT_EQ(g.pref("Ending" + std::to_string(k)), k == c.number ? 1 : 0) << k;
    }
  }
}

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
