// Playing the fourth arc, "Scene4 - Cafe Route" and its childhood and time machine routes, to each of
// its four endings the way a player does, and what is its own: the two Spanish scripts that store
// their ending's number away from the card, the park that turns to sunset, the flat with two musics,
// the lab's computer on a plate of its own and the face that only the childhood route has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SCRIPTS/story/arc4-cafe/Scene4LoversEnding.h"
#include "game_harness.h"

namespace {

using Player = GameHarness;

const char* const kLanguages[] = {"English", "French", "Spanish"};

// Taps on until step `step` of the running segment is fully shown.
void advanceTo(Player& g, int step) {
  for (int k = 0; k < 600 && !(g.player()->scene1Progress == step && g.player()->ready); ++k) g.play("tap Scene");
  ASSERT_EQ(g.player()->scene1Progress, step);
  ASSERT_TRUE(g.player()->ready);
}

// Loads a story scene directly, as a replay from the gallery does.
void load(Player& g, const std::string& scene, int language) {
  g.prefs.setInt("Language", language);
  g.play("load " + scene + "\nframes 1");
  ASSERT_EQ(g.engine->sceneName(), scene);
}

}  // namespace

TEST(FourthArc, LeavingByTheMenuRecordsWhatTheSpanishScriptsHaveStoredSoFar) {
  // "UnlockNext" holds 5 from an earlier play; the menu's return counts no play and records the
  // number held at that moment.
  struct Case {
    const char* scene;
    int number, language, step, held;
  } cases[] = {
      {"Scene4 - Lovers Ending", 13, 0, 278, 5},  // the line before the card stores nothing...
      {"Scene4 - Lovers Ending", 13, 1, 278, 5},
      {"Scene4 - Lovers Ending", 13, 2, 278, 13},  // ...but in Spanish it stores the number
      {"Scene4 - Lovers Ending", 13, 0, 279, 13},
      {"Scene4 - Lovers Ending", 13, 2, 279, 13},
      {"Scene4 - Evil Time Machine Ending", 15, 0, 200, 15},
      {"Scene4 - Evil Time Machine Ending", 15, 1, 200, 15},
      {"Scene4 - Evil Time Machine Ending", 15, 2, 200, 5},  // the Spanish card stores nothing
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + kLanguages[c.language] + " step " + std::to_string(c.step));
    Player g;
    g.prefs.setInt("UnlockNext", 5);
    load(g, c.scene, c.language);
    advanceTo(g, c.step);
    EXPECT_EQ(g.pref("UnlockNext"), c.held);
    g.play("tap Menu\ntap menuReturn\nwait 2");
    ASSERT_EQ(g.engine->sceneName(), "Title");
    EXPECT_EQ(g.pref("Playthroughs"), 0);
    EXPECT_EQ(g.pref("Ending" + std::to_string(c.held)), 1);
    EXPECT_EQ(g.pref("Ending" + std::to_string(c.held == 5 ? c.number : 5)), 0);
  }
}

TEST(FourthArc, TheSpanishEvilEndingCountsThePlayThenStoresItsNumberAtTheExit) {
  Player g;
  load(g, "Scene4 - Evil Time Machine Ending", 2);
  advanceTo(g, 200);
  // Back from the card and onto it again: still no play, and nothing stored.
  g.play("tap Rewind(Clone)");
  advanceTo(g, 160);
  advanceTo(g, 200);
  EXPECT_EQ(g.pref("UnlockNext"), 0);
  EXPECT_EQ(g.pref("Playthroughs"), 0);
  g.play("tap Scene\nwait 2");
  ASSERT_EQ(g.engine->sceneName(), "Title");
  EXPECT_EQ(g.pref("Playthroughs"), 1);
  EXPECT_EQ(g.pref("UnlockNext"), 15);
  EXPECT_EQ(g.pref("Ending15"), 1);
  // The play is counted before the next ending is stored.
  std::vector<std::string> keys;
  for (auto& e : g.events())
    if (e.text("ev") == "pref") keys.push_back(e.text("key"));
  auto plays = std::find(keys.begin(), keys.end(), "Playthroughs");
  auto number = std::find(keys.begin(), keys.end(), "UnlockNext");
  ASSERT_NE(plays, keys.end());
  ASSERT_NE(number, keys.end());
  EXPECT_LT(plays, number);
}

TEST(FourthArc, TheParkTurnsToSunsetAndStillFillsTheView) {
  Player g;
  load(g, "Scene4 - Lovers Ending", 0);
  advanceTo(g, 190);
  plat::Object* park = g.obj("Background");
  EXPECT_EQ(park->sprite->picture, "bg-park");
  advanceTo(g, 205);
  EXPECT_EQ(park->sprite->picture, "bg-park-sunset");
  EXPECT_EQ(park->position().x, Scene4LoversEnding::kNewX);
  EXPECT_EQ(park->position().y, Scene4LoversEnding::kNewY);
  EXPECT_NEAR(park->sprite->material.a, 0.99f, 1e-4);
  // The moved picture still covers the whole 17.78 by 10 view.
  plat::Vec2 size = park->sprite->size;
  EXPECT_GE(size.x / 2 - std::abs(park->position().x), 17.78f / 2);
  EXPECT_GE(size.y / 2 - std::abs(park->position().y), 10.0f / 2);
  // She ran off before the transition; her smile is put on while she is away, and she comes back
  // wearing it.
  advanceTo(g, 215);
  plat::Object* her = g.obj("Spot 1");
  EXPECT_EQ(her->sprite->picture, "marisotSmile");
  EXPECT_GT(her->position().x, 9);
  advanceTo(g, 245);
  g.frames(120);
  EXPECT_NEAR(her->position().x, g.obj("Mark Center")->position().x, 1e-3);
}

TEST(FourthArc, TheFlatFadesBothMusicsOnEveryWayOut) {
  for (bool byMenu : {true, false}) {
    SCOPED_TRACE(byMenu ? "menu return" : "exit");
    Player g;
    load(g, "Scene4 - Yandere Ending", 0);
    g.frames(70);  // both musics have faded in
    plat::Object* music = g.obj("Music");
    plat::Object* song = g.obj("Her Song");
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(music->audio->volume(), 1);
    ASSERT_EQ(song->audio->volume(), 1);
    if (byMenu) {
      g.play("tap Menu\ntap menuReturn");
    } else {
      advanceTo(g, 270);
      g.play("tap Scene");
      ASSERT_EQ(g.player()->whichChoice, 3);
    }
    g.frames(3 * 4);
    EXPECT_NEAR(music->audio->volume(), 0.8f, 0.051f);
    EXPECT_NEAR(song->audio->volume(), 0.8f, 0.051f);
    g.play("wait 1");
    EXPECT_EQ(g.engine->sceneName(), "Title");
  }
}

TEST(FourthArc, PlatesAndFacesOfItsOwn) {
  struct Case {
    const char* scene;
    int language, step;
    const char* plate;
    int size;
    const char* colour;  // "i", "y" or "c"
  } cases[] = {
      {"Scene4 - Cafe Route", 0, 160, "You (thinking)", 65, "i"},
      {"Scene4 - Childhood Route", 0, 130, "You", 100, "y"},  // a spoken prompt
      {"Scene4 - Childhood Route", 1, 130, "Vous", 100, "y"},
      {"Scene4 - Time Machine Route", 1, 210, "Vous (pensant)", 55, "i"},
      {"Scene4 - Good Time Machine Ending", 0, 100, "Computer", 80, "c"},
      {"Scene4 - Good Time Machine Ending", 1, 100, "Ordinateur", 100, "c"},
      {"Scene4 - Good Time Machine Ending", 2, 100, "Computadora", 80, "c"},
      {"Scene4 - Cafe Route", 2, 60, "Tú (pensando)", 65, "i"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + kLanguages[c.language] + " step " + std::to_string(c.step));
    Player g;
    load(g, c.scene, c.language);
    advanceTo(g, c.step);
    EXPECT_EQ(g.text("Names"), c.plate);
    EXPECT_EQ(g.obj("Names")->text->fontSize, c.size);
    ScenePlayer* p = g.player();
    const plat::Color& colour = c.colour[0] == 'i' ? p->i : c.colour[0] == 'y' ? p->y : p->c;
    EXPECT_EQ(g.obj("Text")->text->color, colour);
    EXPECT_EQ(g.obj("Names")->text->color, colour);
  }

  // The childhood route's own face: surprised that he is surprised she lets herself into his flat.
  Player g;
  load(g, "Scene4 - Childhood Route", 0);
  for (int k = 0; k < 400 && !g.player()->choiceWait; ++k) g.play("tap Scene");
  g.frames(120);
  g.play("tap Choice 2");
  EXPECT_EQ(g.pref("Choice 26"), 1);
  advanceTo(g, 120);
  EXPECT_EQ(g.obj("Spot 1")->sprite->picture, "marisotSurprised");
  advanceTo(g, 130);
  EXPECT_EQ(g.obj("Spot 1")->sprite->picture, "marisotBlankEyes");
}
