// The credits screen, played headless over stand-ins for the screens it leads to: the jukebox, the
// hidden song sequence, the "Support" door, the scene buttons, the links and the store message.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "SCRIPTS/menus/creditsscene.h"
#include "game_harness.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(MARISOT_TEST_DIR) / "fixtures" / "credits";

// A later run of the installation, on the title, which publishes the overlay.
const std::string kOnTitle = "pref volumeCheck 1\npref firstTime 1\npref FirstAttempt 1\npref Volume 1.0\nframes 1\n";

// The screen keeps one label white, that of the song now playing, and the other fifteen black.
const plat::Color kWhite{1, 1, 1, 1};
const plat::Color kBlack{0, 0, 0, 1};

std::unique_ptr<GameHarness> game(std::optional<int> platformCode = {}) {
  return std::make_unique<GameHarness>(kFixtures, MARISOT_CONTENT_DIR, plat::EngineOptions{0, platformCode});
}

// A seed whose first whole number drawn from 1 to 16 is `song`: the screen's start song.
std::uint32_t seedForFirstSong(int song) {
  // The loop has no upper bound, so `song` must lie in 1 to 16. The 17 is the excluded end of the
  // range, and a value outside it would match no seed and hang the test.
  for (std::uint32_t s = 0;; ++s)
    if (plat::Random(s).range(1, 17) == song) return s;
}

// Reads the song numbers back from the trace in the order they were played, the start song first.
// The number follows the five characters of "song-", so "song-12" gives 12, while "click" and
// "secret" are skipped.
std::vector<int> songsPlayed(const GameHarness& h) {
  std::vector<int> songs;
  for (auto& l : h.traced("sound", {"\"how\":\"oneshot\""})) {
    std::string clip = GameHarness::fields(l).text("clip");
    if (clip.rfind("song-", 0) == 0) songs.push_back(std::stoi(clip.substr(5)));
  }
  return songs;
}
std::size_t oneShots(const GameHarness& h, const std::string& clip) {
  return h.traced("sound", {"\"how\":\"oneshot\"", "\"clip\":\"" + clip + "\""}).size();
}
// The reference belongs to the loaded scene, so the harness must outlive it and must not change
// scene meanwhile. Tests that read the hidden songs therefore keep their `probe` harness in a
// variable.
creditsscene& controller(const GameHarness& h) { return *h.obj("Main Camera")->behaviour<creditsscene>(); }
plat::Color labelColour(const GameHarness& h, int song) { return h.obj("Song " + std::to_string(song))->text->color; }

// The credits screen opened from the title, its start song fixed through the random seed.
std::unique_ptr<GameHarness> credits(int startSong, const std::string& prefs = "",
                                     std::optional<int> platformCode = {}) {
  auto h = game(platformCode);
  // `prefs` holds whole script lines, each ending in a newline. They run after the title's frame
  // but before the screen loads, so the screen starts with them already set.
  h->play(kOnTitle + prefs);
  // Seeded after the title has run and directly before the load, so that the screen's draw of its
  // start song is the first from this seed. Any draw made in between would shift it.
  h->engine->random().seed(seedForFirstSong(startSong));
  h->play("load Credits\nframes 1");
  return h;
}

// The scene loads asked for after the first, whether the scene exists or not.
std::vector<std::string> loadsAsked(const GameHarness& h) {
  std::vector<std::string> names;
  for (auto& e : h.events())
    if (e.text("ev") == "scene" || e.text("ev") == "refused") names.push_back(e.text("name"));
  // The `min` keeps the start of the range inside the vector when fewer than two names were
  // traced; the result is then empty.
  return {names.begin() + std::min<std::size_t>(names.size(), 2), names.end()};  // past "Title", "Credits"
}

}  // namespace

TEST(Credits, OpensWithARandomSongPlayingAndOnlyItsLabelLit) {
  // Both ends of the range of songs and one in the middle.
  for (int start : {1, 7, 16}) {
    SCOPED_TRACE(start);
    auto h = credits(start);
    EXPECT_EQ(songsPlayed(*h), std::vector<int>{start});
    EXPECT_EQ(controller(*h).whichSong, std::to_string(start));
    for (int k = 1; k <= 16; ++k) EXPECT_EQ(labelColour(*h, k), k == start ? kWhite : kBlack) << "song " << k;
    EXPECT_EQ(oneShots(*h, "click"), 0u);
    EXPECT_TRUE(h->errors.empty());
  }
}

TEST(Credits, ASongTapSilencesTheSourceAndMovesTheLight) {
  auto h = credits(5);
  h->play("tap Rate\ntap 5");  // a click that the song's stop cuts
  auto lines = h->traced("sound", {"\"source\":\"Main Camera\""});
  // Guards the index `size() - 2` below, which would wrap round on a shorter list.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(GameHarness::fields(lines[lines.size() - 2]).text("how"), "stop");
  EXPECT_EQ(GameHarness::fields(lines.back()).text("clip"), "song-5");  // the same song, from its start
  h->play("tap 12");
  // The start song, the tap on that same song, then the tap on 12: tapping the song already
  // playing plays it again instead of being ignored.
  EXPECT_EQ(songsPlayed(*h), (std::vector<int>{5, 5, 12}));
  EXPECT_EQ(labelColour(*h, 5), kBlack);
  EXPECT_EQ(labelColour(*h, 12), kWhite);
  EXPECT_EQ(oneShots(*h, "click"), 1u);  // Rate's; songs play without one
}

TEST(Credits, HiddenSequenceCompletesOnlyAsASubsequenceOfTheVisitsSongs) {
  struct Case {
    const char* what;
    std::string taps;  // A, B, C: the sequence in order; x, y: two other songs
    // Expected both as "secret" sounds and as writes of "supported", since each completion does
    // both. In "ACBC" the early C is passed over and A, B and the last C complete it once. In
    // "ABCxA" C completes it, then x and A each set it off again, which makes three.
    std::size_t secretSounds;
  };
  const Case cases[] = {
      {"in order", "ABC", 1},
      {"others in between", "AxByC", 1},
      {"repeats in between", "AABBC", 1},
      {"out of order but still holding it", "ACBC", 1},
      {"reversed", "CBA", 0},
      {"rotated", "BCA", 0},
      {"two of three", "AxB", 0},
      {"every song after completion", "ABCxA", 3},
  };
  // The hidden songs are read from a loaded screen rather than written here, so the cases follow
  // whatever numbers the scene holds.
  auto probe = credits(1);
  const creditsscene& setting = controller(*probe);
  const std::vector<int> sequence{setting.secretSong1, setting.secretSong2, setting.secretSong3};
  // Three songs outside the sequence: two stand for x and y, and the third is the start song,
  // which would otherwise count as a step of its own.
  std::vector<int> others;
  for (int k = 1; k <= 16 && others.size() < 3; ++k)
    if (std::find(sequence.begin(), sequence.end(), k) == sequence.end()) others.push_back(k);
  ASSERT_EQ(others.size(), 3u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto h = credits(others[2]);
    std::string script;
    for (char t : c.taps) {
      // A, B and C map to indices 0, 1 and 2 of the sequence, so `taps` may hold no letters but
      // these and x and y.
      int song = t == 'x' ? others[0] : t == 'y' ? others[1] : sequence[t - 'A'];
      script += "tap " + std::to_string(song) + "\n";
    }
    h->play(script);
    EXPECT_EQ(oneShots(*h, "secret"), c.secretSounds);
    EXPECT_EQ(h->traced("pref", {"\"key\":\"supported\""}).size(), c.secretSounds);
    EXPECT_EQ(h->pref("supported"), c.secretSounds > 0 ? 1 : 0);
    EXPECT_EQ(h->text("Texter"), c.secretSounds > 0 ? "Secret Options" : "Support");
  }
}

TEST(Credits, TheStartSongCountsAsTheSequencesFirst) {
  auto probe = credits(1);
  const creditsscene& s = controller(*probe);
  auto h = credits(s.secretSong1);
  h->play("tap " + std::to_string(s.secretSong2));
  // Two of the three have been heard, the start song and this tap, which is not yet enough.
  EXPECT_EQ(h->pref("supported"), 0);
  h->play("tap " + std::to_string(s.secretSong3));
  EXPECT_EQ(h->pref("supported"), 1);
  EXPECT_EQ(oneShots(*h, "secret"), 1u);
}

TEST(Credits, ReloadingTheScreenStartsTheSequenceAfresh) {
  auto probe = credits(1);
  const creditsscene& s = controller(*probe);
  const std::string a = std::to_string(s.secretSong1), b = std::to_string(s.secretSong2),
                    c = std::to_string(s.secretSong3);
  // Finds the lowest song outside the sequence, so that only the taps below can advance it. Three
  // numbers at most are ruled out, so it stops at 4 or earlier.
  int start = 1;
  while (start == s.secretSong1 || start == s.secretSong2 || start == s.secretSong3) ++start;
  auto h = credits(start);
  // The first two songs are played before the reload and the third after it, so progress carried
  // over would complete the sequence here. The new screen draws a start song that is not fixed,
  // but one song and `c` cannot make up three.
  h->play("tap " + a + "\ntap " + b + "\ntap Credits\nwait 0.6\nframes 1\ntap " + c);
  EXPECT_EQ(loadsAsked(*h), std::vector<std::string>{"Credits"});
  EXPECT_EQ(h->pref("supported"), 0);
  // The `c` already played on this screen does no harm: the whole sequence after it still
  // completes.
  h->play("tap " + a + "\ntap " + b + "\ntap " + c);
  EXPECT_EQ(h->pref("supported"), 1);
}

TEST(Credits, SupportShowsAPanelPerTapUntilTheSequenceWasPlayedThenOpensTheSecretOptions) {
  struct Case {
    int supported;
    int panels;
    std::vector<std::string> loads;
  };
  // Only the value 1 opens the secret options; 2 behaves like 0, so the test is for equality and
  // not for any value other than zero.
  for (const Case& c : {Case{0, 2, {}}, Case{2, 2, {}}, Case{1, 0, {"Secret Options"}}}) {
    SCOPED_TRACE(c.supported);
    auto h = credits(1, "pref supported " + std::to_string(c.supported) + "\n");
    h->play("tap Support\ntap Support\nframes 1");
    EXPECT_EQ(h->countNamed("Support Panel(Clone)"), c.panels);
    EXPECT_EQ(h->countNamed("Transfer(Clone)"), c.panels == 0 ? 2 : 0);
    EXPECT_EQ(oneShots(*h, "click"), 2u);
    h->play("wait 0.6");
    EXPECT_EQ(loadsAsked(*h), c.loads);  // the first load ends the screen, and the second tap's wait with it
  }
}

TEST(Credits, SceneButtonsLoadTheirSceneBehindTheOverlayHalfASecondLater) {
  struct Case {
    const char* input;
    const char* scene;
  };
  for (const Case& c : {Case{"tap Start", "test Scene"}, Case{"tap Credits", "Credits"}, Case{"tap Back", "Title"},
                        Case{"back", "Title"}}) {
    SCOPED_TRACE(c.input);
    auto h = credits(1);
    h->play(std::string(c.input) + "\nframes 1");
    EXPECT_EQ(h->countNamed("Transfer(Clone)"), 1);
    h->play("wait 0.6");
    auto clicks = h->traced("sound", {"\"clip\":\"click\""});
    // "Title" and "Credits" were each loaded once before the tap, so the last matching load is the
    // one to measure. The earlier one would give a negative distance from the click.
    auto loaded = h->traced("scene", {std::string("\"name\":\"") + c.scene + "\""});
    ASSERT_EQ(clicks.size(), 1u);
    ASSERT_FALSE(loaded.empty());
    // Thirty frames are the half second, at sixty frames a second; the wait of 0.6 s above leaves
    // a few frames to spare.
    EXPECT_EQ(GameHarness::frameOf(loaded.back()) - GameHarness::frameOf(clicks[0]), 30);
    EXPECT_TRUE(h->errors.empty());
  }
}

TEST(Credits, LinksOpenHalfASecondAfterTheTapInEveryBuild) {
  struct Case {
    const char* button;
    const char* kind;
  };
  const Case cases[] = {{"Rate", "GameStorePageAndroid"},
                        {"More Games", "MakerPageAndroid"},
                        {"Follow", "MakerSocialPage"},
                        {"Privacy", "PrivacyPolicyPage"}};
  // The expected kinds do not depend on the build: even the two whose names end in "Android" are
  // asked for under all three codes.
  for (int code : {0, 1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.button) + " in build " + std::to_string(code));
      auto h = credits(1, "", code);
      h->play(std::string("tap ") + c.button + "\nwait 0.6");
      auto clicks = h->traced("sound", {"\"clip\":\"click\""});
      auto links = h->traced("link");
      ASSERT_EQ(clicks.size(), 1u);
      ASSERT_EQ(links.size(), 1u);
      EXPECT_EQ(GameHarness::fields(links[0]).text("kind"), c.kind) << links[0];
      EXPECT_EQ(GameHarness::frameOf(links[0]) - GameHarness::frameOf(clicks[0]), 30);
      EXPECT_EQ(h->countNamed("Transfer(Clone)"), 0);
      EXPECT_TRUE(loadsAsked(*h).empty());
    }
  }
}

TEST(Credits, AReleaseOverAnotherObjectOrOverNothingDoesNothing) {
  const char* cases[] = {"press Rate\nrelease Follow", "press 3\nrelease 4", "press Support\nrelease Back",
                         "press Start\nreleaseat 0 -4.8"};
  for (const char* input : cases) {
    SCOPED_TRACE(input);
    auto h = credits(1);
    // The wait outlasts the half second that links and scene loads take, so one started by mistake
    // would show up in the trace.
    h->play(std::string(input) + "\nwait 0.6");
    EXPECT_EQ(songsPlayed(*h), std::vector<int>{1});
    EXPECT_EQ(oneShots(*h, "click"), 0u);
    EXPECT_TRUE(h->traced("link").empty());
    EXPECT_TRUE(loadsAsked(*h).empty());
    // Counts cannot be negative, so a sum of 0 means that neither a panel nor an overlay was made.
    EXPECT_EQ(h->countNamed("Support Panel(Clone)") + h->countNamed("Transfer(Clone)"), 0);
  }
}

TEST(Credits, OnlyTheDesktopBuildTellsTheStoreObject) {
  for (int code : {0, 1, 2}) {
    SCOPED_TRACE(code);
    auto h = game(code);
    // Loads a fixture scene straight from the title without fixing the seed, since no start song
    // is expected there.
    h->play(kOnTitle + "load Credits With Store\nframes 1");
    EXPECT_EQ(h->traced("unanswered", {"\"to\":\"STEAM\"", "\"message\":\"achievementGet\"", "\"arg\":32"}).size(),
              code == 2 ? 1u : 0u);
    EXPECT_TRUE(songsPlayed(*h).empty());  // a controller with `endings` set plays no song
  }
  // The real screen finds the store object that the title switched on in the desktop build.
  auto h = credits(1, "", 2);
  EXPECT_EQ(h->traced("unanswered", {"\"to\":\"STEAM\"", "\"message\":\"achievementGet\"", "\"arg\":32"}).size(), 1u);
  EXPECT_TRUE(h->errors.empty());
}
