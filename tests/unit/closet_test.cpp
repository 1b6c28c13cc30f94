// The outfit closet, played headless: the outfit she wears for each stored value and each button,
// her tap that opens the secret options, the item tiles by kind and the charm that unlocks one, the
// jukebox, the share buttons, the ending buttons of its gallery use, the way out, and the achievement
// of the desktop store build.
#include <optional>
#include <string>
#include <vector>

#include "game_harness.h"

namespace {

// The harness gets this folder first and the shipped content folder second, so scenes, tiles and
// outfits in these tests can come from either.
const std::filesystem::path kFixtures = std::filesystem::path(MARISOT_TEST_DIR) / "fixtures" / "closet";

// Ends with one frame on the title, so that scene has already run when open() writes a test's own
// preferences. The trace of scenes therefore holds two entries once open() returns: the title and
// the scene asked for.
const std::string kOnTitle = "pref volumeCheck 1\npref firstTime 1\npref FirstAttempt 1\npref Volume 1.0\nframes 1\n";

// `platformCode` plays --platform-code; without it the title's selector reports the desktop store.
std::unique_ptr<GameHarness> open(const std::string& scene, const std::string& prefs = "",
                                  std::optional<int> platformCode = 0) {
  // The preferences go in before the load, so the scene finds them when it starts. `prefs` is
  // joined straight to the word "load", so each non-empty value must end with a newline.
  auto h = std::make_unique<GameHarness>(kFixtures, MARISOT_CONTENT_DIR, plat::EngineOptions{0, platformCode});
  h->play(kOnTitle + prefs + "load " + scene + "\nframes 1");
  return h;
}

bool present(const GameHarness& h, const std::string& name) { return h.countNamed(name) > 0; }

std::string picture(const GameHarness& h, const std::string& name) {
  auto* o = h.obj(name);
  return o && o->sprite ? o->sprite->picture : "<none>";
}
// The fallback of -1 in each channel equals none of the colours compared below, so a missing tile
// cannot pass for a dim, bright or untouched one.
plat::Color colour(const GameHarness& h, const std::string& name) {
  auto* o = h.obj(name);
  return o && o->sprite ? o->sprite->color : plat::Color{-1, -1, -1, -1};
}

// The trace runs from the start of the harness, so this count and that of songs() are totals, not
// what the last play() added. Each case opens its own harness to start from a known count.
std::vector<std::string> clicks(const GameHarness& h) { return h.traced("sound", {"\"clip\":\"click\""}); }
std::vector<std::string> songs(const GameHarness& h) {
  std::vector<std::string> found;
  // rfind with position 0 is a prefix test: "song-7" is kept, while "click" and "tap" are not.
  for (auto& l : h.traced("sound"))
    if (GameHarness::fields(l).text("clip").rfind("song-", 0) == 0) found.push_back(l);
  return found;
}

// kUnset differs from the other two so that a tile whose colour nobody set can be told from one
// that was dimmed or lit.
const plat::Color kDim{0.5f, 0.5f, 0.5f, 1}, kBright{1, 1, 1, 1}, kUnset{0.2f, 0.2f, 0.2f, 1};

}  // namespace

TEST(Closet, SheWearsTheStoredOutfitAndAnyOtherValueKeepsHerScenePicture) {
  // The empty string writes no preference at all, which is a different start from a stored 0. The
  // values 6 and -1 lie just outside the range 0 to 5 on either side.
  const std::pair<const char*, const char*> cases[] = {
      {"", "outfit-starter"}, {"0", "outfit-starter"}, {"1", "outfit-casual"},
      {"2", "outfit-maid"},   {"3", "outfit-school"},  {"4", "outfit-swimsuit"},
      {"5", "outfit-idol"},   {"6", "outfit-starter"}, {"-1", "outfit-starter"}};
  for (auto [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    auto h = open("Outfits", *stored ? std::string("pref whichOutfit ") + stored + "\n" : "");
    EXPECT_EQ(picture(*h, "Marisot"), shown);
    EXPECT_EQ(h->pref("whichOne"), 1);
    EXPECT_TRUE(h->errors.empty());
  }
}

TEST(Closet, AnOutfitButtonDressesHerAtOnceAndOnEveryLaterVisit) {
  struct Case {
    const char* button;
    int stored;
    const char* shown;
    bool achievement;  // in the desktop store build
  };
  // UnlockStuff stores 3 just as the School button does, yet must send no achievement, so the
  // message depends on the button and not on the outfit.
  for (const Case& c :
       {Case{"clothes Dress", 0, "outfit-starter", true}, Case{"clothes Casual", 1, "outfit-casual", true},
        Case{"clothes Maid", 2, "outfit-maid", true}, Case{"clothes School", 3, "outfit-school", true},
        Case{"clothes Swimsuit", 4, "outfit-swimsuit", true}, Case{"clothes Idol", 5, "outfit-idol", true},
        Case{"UnlockStuff", 3, "outfit-school", false}}) {
    SCOPED_TRACE(c.button);
    // Start from another outfit; the charm was visited, so its tile is open.
    auto h = open("Outfits", std::string("pref Tunnelko 1\npref whichOutfit ") + (c.stored == 4 ? "5" : "4") + "\n",
                  std::nullopt);
    // The outfit worn before is 4, or 5 when the button itself stores 4, so neither the stored
    // value nor the picture can match unless the tap changed it.
    h->play(std::string("tap ") + c.button);
    EXPECT_EQ(h->pref("whichOutfit"), c.stored);
    EXPECT_EQ(picture(*h, "Marisot"), c.shown);
    EXPECT_EQ(clicks(*h).size(), 1u);
    auto sent = h->traced("unanswered", {"\"to\":\"STEAM\"", "\"message\":\"achievementGet\"", "\"arg\":31"});
    EXPECT_EQ(sent.size(), c.achievement ? 1u : 0u);
    // Loading the scene again builds her anew, so the picture now has to come from the stored
    // value rather than from the tap.
    h->play("load Outfits\nframes 1");
    EXPECT_EQ(picture(*h, "Marisot"), c.shown);
  }
}

// Two different outfits are tapped so that code 2 must give two messages: the achievement is sent
// on each outfit tap, not just the first.
TEST(Closet, OnlyTheDesktopStoreBuildSendsTheOutfitAchievement) {
  for (int code : {0, 1, 2}) {
    SCOPED_TRACE(code);
    auto h = open("Outfits", "", code);
    h->play("tap clothes Maid\ntap clothes Idol");
    EXPECT_EQ(h->traced("unanswered", {"\"message\":\"achievementGet\""}).size(), code == 2 ? 2u : 0u);
  }
}

TEST(Closet, HerTapSwapsHerPictureAndOpensTheSecretOptionsASecondLater) {
  auto h = open("Outfits", "pref whichOutfit 2\n");
  h->play("tap Marisot");
  EXPECT_EQ(picture(*h, "Marisot"), "marisotNew");
  auto tapped = h->traced("sound", {"\"clip\":\"tap\"", "\"how\":\"oneshot\""});
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_TRUE(clicks(*h).empty());
  EXPECT_FALSE(present(*h, "Transfer(Clone)"));
  // Time runs at 60 frames a second. Frame 29 after the tap shows no overlay and frame 30 does,
  // and the scene follows 30 frames after that. The wait of 0.6 s is 36 frames, six more than
  // needed.
  h->play("frames 29");
  EXPECT_FALSE(present(*h, "Transfer(Clone)"));
  h->play("frames 1");
  EXPECT_TRUE(present(*h, "Transfer(Clone)"));
  EXPECT_EQ(picture(*h, "Marisot"), "marisotNew");  // until the scene is left
  h->play("wait 0.6");
  auto loaded = h->traced("scene", {"\"name\":\"Secret Options\""});
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(GameHarness::frameOf(loaded[0]) - GameHarness::frameOf(tapped[0]), 60);
  EXPECT_EQ(h->pref("supported"), 0);  // her door needs nothing
}

TEST(Closet, EachTileKindShowsItsStateForTheStoredKeys) {
  // The state of each kind 1 to 7 and of a kind outside the table: a colour, a picture or gone.
  struct Case {
    // The values stored under Shared and Tunnelko. Shared decides kinds 3 and 4, Tunnelko decides
    // kinds 6 and 7; kinds 1, 2, 5 and 9 look the same in each case.
    int shared, charmed;
    bool gone4, gone7;
    plat::Color three, six;
  };
  // Only a stored 1 counts as earned. With 1/0, kind 3 is bright and kind 4 is gone while 6 and 7
  // stay locked; 0/1 is the reverse; 2/2 looks just like 0/0.
  for (const Case& c : {Case{0, 0, false, false, kDim, kDim}, Case{1, 0, true, false, kBright, kDim},
                        Case{0, 1, false, true, kDim, kBright}, Case{2, 2, false, false, kDim, kDim}}) {
    SCOPED_TRACE(std::to_string(c.shared) + "/" + std::to_string(c.charmed));
    auto h = open("Tile Kinds",
                  "pref Shared " + std::to_string(c.shared) + "\npref Tunnelko " + std::to_string(c.charmed) + "\n");
    EXPECT_EQ(picture(*h, "Kind 1"), "heart");
    EXPECT_EQ(colour(*h, "Kind 1"), kUnset);
    EXPECT_EQ(colour(*h, "Kind 2"), kBright);
    EXPECT_EQ(colour(*h, "Kind 3"), c.three);
    EXPECT_EQ(present(*h, "Kind 4"), !c.gone4);
    EXPECT_FALSE(present(*h, "Kind 5"));
    EXPECT_EQ(colour(*h, "Kind 6"), c.six);
    EXPECT_EQ(present(*h, "Kind 7"), !c.gone7);
    EXPECT_EQ(picture(*h, "Kind 9"), "item-tile");
    EXPECT_EQ(colour(*h, "Kind 9"), kUnset);
  }
}

TEST(Closet, TheCharmOpensTheOtherGameThenUnlocksTheTilesUnderTheCameraAndLooksAgainLater) {
  auto h = open("Outfits", "", 1);
  EXPECT_EQ(colour(*h, "UnlockStuff"), kDim);
  EXPECT_EQ(colour(*h, "Share Reward"), kDim);
  // Locked, her tile takes no tap.
  h->play("tap UnlockStuff");
  EXPECT_EQ(h->pref("whichOutfit"), 0);
  // An unset key also reads as 0, the starter outfit, so the value alone would not show a stray
  // write. The empty trace does.
  EXPECT_TRUE(h->traced("pref", {"whichOutfit"}).empty());

  // The charm works in two steps of 30 frames: the link opens first, and the key is stored and the
  // tiles change only after the second. Checking between the two waits pins that order, since at
  // the link Tunnelko must still be 0.
  h->play("tap marisot charm");
  auto tapped = clicks(*h);
  ASSERT_EQ(tapped.size(), 1u);
  h->play("wait 0.5");
  auto link = h->traced("link", {"\"kind\":\"OtherGameStorePage\""});
  ASSERT_EQ(link.size(), 1u);
  EXPECT_EQ(GameHarness::frameOf(link[0]) - GameHarness::frameOf(tapped[0]), 30);
  EXPECT_EQ(h->pref("Tunnelko"), 0);
  EXPECT_EQ(colour(*h, "UnlockStuff"), kDim);
  h->play("wait 0.5");
  auto unlocked = h->traced("pref", {"\"key\":\"Tunnelko\""});
  ASSERT_EQ(unlocked.size(), 1u);
  EXPECT_EQ(GameHarness::frameOf(unlocked[0]) - GameHarness::frameOf(link[0]), 30);
  EXPECT_EQ(colour(*h, "UnlockStuff"), kBright);
  EXPECT_FALSE(present(*h, "Charm Lock"));

  // The tiles look once more 1.5 s after the charm's unlock: the sharing reward earned meanwhile shows then.
  h->play("pref Shared 1\nframes 89");
  EXPECT_EQ(colour(*h, "Share Reward"), kDim);
  EXPECT_TRUE(present(*h, "Share Lock"));
  h->play("frames 1");
  EXPECT_EQ(colour(*h, "Share Reward"), kBright);
  EXPECT_FALSE(present(*h, "Share Lock"));

  // Now open, her tile dresses her.
  h->play("tap UnlockStuff");
  EXPECT_EQ(picture(*h, "Marisot"), "outfit-school");
  EXPECT_TRUE(h->errors.empty());
}

TEST(Closet, TilesOutsideTheCameraMissTheCharmUntilTheNextVisit) {
  auto h = open("Tile Kinds");
  // The wait of 1.1 s is 66 frames: past the unlock at frame 60, but well before the tiles look
  // again at frame 150. The tiles outside are therefore judged on the unlock alone, and then on a
  // fresh load that reads the stored key.
  h->play("tap marisot charm\nwait 1.1");
  EXPECT_EQ(h->pref("Tunnelko"), 1);
  EXPECT_EQ(colour(*h, "Kind 6"), kBright);
  EXPECT_FALSE(present(*h, "Kind 7"));
  EXPECT_EQ(colour(*h, "Outside 6"), kDim);
  EXPECT_TRUE(present(*h, "Outside 7"));
  h->play("load Tile Kinds\nframes 1");
  EXPECT_EQ(colour(*h, "Outside 6"), kBright);
  EXPECT_FALSE(present(*h, "Outside 7"));
}

TEST(Closet, TheJukeboxPlaysOneSongAtOnceAndEachTapPlaysItsSongAloneWithoutAClick) {
  auto h = open("Outfits");
  auto first = songs(*h);
  ASSERT_EQ(first.size(), 1u);
  // Which song starts is not assumed: the number is read from the clip name by dropping the five
  // characters of "song-".
  const std::string song = GameHarness::fields(first[0]).text("clip").substr(5);
  ASSERT_NE(h->obj("Song " + song), nullptr);
  EXPECT_TRUE(h->obj("Song " + song)->text->color == kBright);
  // Picks a song that is not already playing: 7, or 8 when 7 came first. Tapping it twice shows
  // that a repeated tap starts it again, giving one opening song plus two, with a stop on the
  // camera's source before each.
  const std::string other = song == "7" ? "8" : "7";
  h->play("tap " + other + "\ntap " + other);
  EXPECT_EQ(songs(*h).size(), 3u);
  EXPECT_EQ(h->traced("sound", {"\"clip\":\"song-" + other + "\""}).size(), 2u);
  EXPECT_EQ(h->traced("sound", {"\"how\":\"stop\"", "\"source\":\"Main Camera\""}).size(), 2u);
  EXPECT_TRUE(h->obj("Song " + song)->text->color == (plat::Color{0, 0, 0, 1}));
  EXPECT_TRUE(h->obj("Song " + other)->text->color == kBright);
  EXPECT_TRUE(clicks(*h).empty());
}

// The message is addressed to the object named after the button, so renaming either object breaks
// the match as well as the tap.
TEST(Closet, ShareButtonsClickAndAskTheirServiceThroughTheTappedButton) {
  for (auto [button, message] : {std::pair{"Twitter", "twitterCall"}, std::pair{"Facebook", "facebookCall"}}) {
    SCOPED_TRACE(button);
    auto h = open("Outfits");
    h->play(std::string("tap ") + button);
    EXPECT_EQ(clicks(*h).size(), 1u);
    EXPECT_EQ(h->traced("unanswered",
                        {std::string("\"to\":\"") + button + "\"", std::string("\"message\":\"") + message + "\""})
                  .size(),
              1u);
  }
}

TEST(Closet, ButtonsLeaveBehindTheOverlayOrOpenTheirLinkHalfASecondLater) {
  struct Case {
    // Case matters here: "Back" is tapped as an object, while "back" is played as a command of its
    // own. Both must click and lead to the title.
    const char* input;  // a button's name, or "back" for the back key
    const char* scene;  // loaded, or
    const char* link;   // opened, in every build
  };
  for (const Case& c :
       {Case{"Start", "test Scene", nullptr}, Case{"Credits", "Credits", nullptr}, Case{"Back", "Title", nullptr},
        Case{"back", "Title", nullptr}, Case{"Rate", nullptr, "GameStorePageAndroid"},
        Case{"More Games", nullptr, "MakerPageAndroid"}}) {
    SCOPED_TRACE(c.input);
    auto h = open("Outfits", "", 1);
    h->play(std::string(c.input) == "back" ? "back" : std::string("tap ") + c.input);
    auto tapped = clicks(*h);
    ASSERT_EQ(tapped.size(), 1u);
    // The overlay belongs to scene changes only; a button that opens a link must leave the closet
    // uncovered.
    EXPECT_EQ(present(*h, "Transfer(Clone)"), c.scene != nullptr);
    h->play("wait 0.6");
    auto events = c.scene ? h->traced("scene", {std::string("\"name\":\"") + c.scene + "\""})
                          : h->traced("link", {std::string("\"kind\":\"") + c.link + "\""});
    ASSERT_FALSE(events.empty());
    // The last event is used because Title was already loaded once by open(), and that earlier
    // entry would give a frame before the tap.
    EXPECT_EQ(GameHarness::frameOf(events.back()) - GameHarness::frameOf(tapped[0]), 30);
    EXPECT_EQ(h->traced("link").size(), c.link ? 1u : 0u);
  }
}

// A tap needs press and release on the same object. The order of the pairs matters: Marisot is
// pressed before the press over nothing, so the name kept is hers and the release over Maid cannot
// match. The final 66 frames outlast the 60 her door takes, so a wrongly accepted tap on her would
// show as a third scene.
TEST(Closet, ReleaseOverAnotherButtonOrOverNothingDoesNothing) {
  auto h = open("Outfits");
  // The press over nothing keeps the name of the press before it, which is not the one released over.
  h->play(
      "press clothes Maid\nrelease clothes Idol\npress Marisot\nreleaseat 0 4.8\npressat 0 4.8\n"
      "release clothes Maid\nwait 1.1");
  EXPECT_TRUE(clicks(*h).empty());
  EXPECT_TRUE(h->traced("pref", {"whichOutfit"}).empty());
  EXPECT_EQ(picture(*h, "Marisot"), "outfit-starter");
  EXPECT_EQ(h->traced("scene").size(), 2u);
}

TEST(Closet, AsAGalleryItPlaysNoSongAndReplaysOnlyTheEndingsSeen) {
  // Ending5 holds 2 to show that only a stored 1 counts as seen. Its tap gives no click and no
  // scene beyond the two that open() loaded, even after the 30 frames a replay takes.
  auto h = open("Closet Gallery", "pref Ending3 1\npref Ending5 2\n");
  EXPECT_TRUE(songs(*h).empty());
  h->play("tap ending5\nwait 0.6");
  EXPECT_TRUE(clicks(*h).empty());
  EXPECT_EQ(h->traced("scene").size(), 2u);
  h->play("tap ending3");
  auto tapped = clicks(*h);
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_TRUE(present(*h, "Transfer(Clone)"));
  h->play("wait 0.6");
  auto loaded = h->traced("scene", {"\"name\":\"Scene - Hospital Ending\""});
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(GameHarness::frameOf(loaded[0]) - GameHarness::frameOf(tapped[0]), 30);
}
