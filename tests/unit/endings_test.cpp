// Every one of the sixteen endings, played from a new installation as a player reaches it: the
// language chooser, "Start", the prologue's way into the arc, the arc's two choices, the ending
// card and back to the title; in English and in Spanish, whose scripts of three endings store the
// ending's number at another step.
#include <gtest/gtest.h>

#include <set>

#include "game_harness.h"

namespace {

struct Road {
  int arc;  // the prologue's choice
  const char* arcScene;
  int route;  // the arc scene's choice
  const char* routeScene;
  int routeKey;
  int ending;  // the route scene's choice
  const char* endingScene;
  int endingKey;
  int number;
};

const Road kRoads[] = {
    {1, "Scene - Murder Route", 1, "Scene - Dungeon Route", 9, 1, "Scene - Duo Ending", 7, 5},
    {1, "Scene - Murder Route", 1, "Scene - Dungeon Route", 9, 2, "Scene - Insanity Ending", 8, 6},
    {1, "Scene - Murder Route", 2, "Scene - Cafe Route", 10, 1, "Scene - Slave Ending", 5, 7},
    {1, "Scene - Murder Route", 2, "Scene - Cafe Route", 10, 2, "Scene - Loser Ending", 6, 8},
    {2, "Scene - Sad Route", 1, "Scene - Hospital Route", 15, 1, "Scene - Hospital Ending", 13, 3},
    {2, "Scene - Sad Route", 1, "Scene - Hospital Route", 15, 2, "Scene - Otaku Ending", 14, 4},
    {2, "Scene - Sad Route", 2, "Scene - Music Route", 16, 1, "Scene - Idol Ending", 11, 1},
    {2, "Scene - Sad Route", 2, "Scene - Music Route", 16, 2, "Scene - Normal Guy Ending", 12, 2},
    {3, "Scene2 - School Route", 1, "Scene2 - Stalker Route", 17, 1, "Scene2 - Jail Ending", 19, 11},
    {3, "Scene2 - School Route", 1, "Scene2 - Stalker Route", 17, 2, "Scene2 - Marisot Murder Ending", 20, 12},
    {3, "Scene2 - School Route", 2, "Scene2 - Date Route", 18, 1, "Scene2 - Best Friends Ending", 21, 9},
    {3, "Scene2 - School Route", 2, "Scene2 - Date Route", 18, 2, "Scene2 - Ignored Ending", 22, 10},
    {4, "Scene4 - Cafe Route", 1, "Scene4 - Childhood Route", 23, 1, "Scene4 - Lovers Ending", 25, 13},
    {4, "Scene4 - Cafe Route", 1, "Scene4 - Childhood Route", 23, 2, "Scene4 - Yandere Ending", 26, 14},
    {4, "Scene4 - Cafe Route", 2, "Scene4 - Time Machine Route", 24, 1, "Scene4 - Evil Time Machine Ending", 27, 15},
    {4, "Scene4 - Cafe Route", 2, "Scene4 - Time Machine Route", 24, 2, "Scene4 - Good Time Machine Ending", 28, 16},
};

}  // namespace

TEST(Endings, EachIsReachedFromANewInstallation) {
  const char* languages[] = {"English", "Spanish"};
  for (int lang = 0; lang < 2; ++lang) {
    for (const Road& r : kRoads) {
      SCOPED_TRACE(std::string(languages[lang]) + " " + r.endingScene);
      GameHarness g;
      // The prologue offers its third way after five endings seen, its fourth after ten.
      std::set<int> seen;
      for (int k = 1; static_cast<int>(seen.size()) < (r.arc == 4 ? 10 : r.arc == 3 ? 5 : 0); ++k)
        if (k != r.number) seen.insert(k);
      for (int k : seen) g.prefs.setInt("Ending" + std::to_string(k), 1);

      g.playFromTitle(languages[lang], {r.arc, r.route, r.ending});

      std::vector<std::string> scenes = {"Title",      "Title",       "test Scene", r.arcScene,
                                         r.routeScene, r.endingScene, "Title"};
      EXPECT_EQ(g.scenesVisited(), scenes);
      EXPECT_EQ(g.pref("Language"), lang == 0 ? 0 : 2);
      const std::set<int> taken = {r.arc, r.routeKey, r.endingKey};
      for (int k = 1; k <= 28; ++k) EXPECT_EQ(g.pref("Choice " + std::to_string(k)), taken.count(k) ? 1 : 0) << k;
      EXPECT_EQ(g.pref("UnlockNext"), r.number);
      EXPECT_EQ(g.pref("Playthroughs"), 1);
      EXPECT_EQ(g.pref("Ending0"), 1);  // recorded at every scene change before the ending
      for (int k = 1; k <= 16; ++k)
        EXPECT_EQ(g.pref("Ending" + std::to_string(k)), k == r.number || seen.count(k) ? 1 : 0) << k;
    }
  }
}
