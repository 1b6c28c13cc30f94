// The endings gallery, played headless: what each entry shows for its stored key, which buttons
// replay which ending, what a press during the replay's wait does, the way back, and the two labels
// that follow the hidden song sequence on the credits screen.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game_harness.h"

namespace {

// Passed to the harness as the first content directory, with the real content as its fallback.
const std::filesystem::path kFixtures = std::filesystem::path(MARISOT_TEST_DIR) / "fixtures" / "gallery";

// Starts every script here. The harness has already loaded "Title", so these lines run on the
// title, and the closing newline lets further lines be appended directly.
const std::string kOnTitle = "pref volumeCheck 1\npref firstTime 1\npref FirstAttempt 1\npref Volume 1.0\nframes 1\n";

// The gallery opened from the title over the given stored keys.
std::unique_ptr<GameHarness> open(const std::string& scene, const std::string& prefs = "") {
  // Extra preferences go in ahead of the load because entries read their keys when the gallery
  // opens. `prefs` must end each line with a newline, or "load" would run into its last line.
  auto h = std::make_unique<GameHarness>(kFixtures, MARISOT_CONTENT_DIR);
  h->play(kOnTitle + prefs + "load " + scene + "\nframes 1");
  return h;
}

std::string n(int i) { return std::to_string(i); }

// The scene loads asked for after the gallery's own, whether the scene exists yet or not.
std::vector<std::string> loadsAsked(const GameHarness& h) {
  // Both event kinds count: "scene" for a load that happened and "refused" for one that was asked
  // for but not carried out.
  std::vector<std::string> names;
  for (auto& e : h.events())
    if (e.text("ev") == "scene" || e.text("ev") == "refused") names.push_back(e.text("name"));
  // The min() keeps the first iterator within the vector if fewer than two names were traced. With
  // "Title", "Endings", "Scene - Duo Ending" only the last is returned.
  return {names.begin() + std::min<std::size_t>(names.size(), 2), names.end()};  // past "Title", the gallery
}
// Returns the raw trace lines, so that frameOf() can be applied to them.
std::vector<std::string> clicks(const GameHarness& h) { return h.traced("sound", {"\"clip\":\"click\""}); }
// Clones already being destroyed are left out by countNamed().
int overlays(const GameHarness& h) { return h.countNamed("Transfer(Clone)"); }

}  // namespace

TEST(Gallery, BeforeAnyEndingEveryEntryIsBlankAndNoButtonReacts) {
  auto h = open("Endings");
  std::string taps;
  for (int i = 1; i <= 16; ++i) {
    EXPECT_EQ(h->text("Ending " + n(i) + " Label"), "") << i;
    EXPECT_EQ(h->obj("Ending " + n(i) + " Tick")->sprite->picture, "lock") << i;
    taps += "tap ending" + n(i) + "\n";
  }
  // At the runner's 60 frames a second, 0.6 s is 36 frames, enough to get past the 30 frames
  // between a click and its load.
  h->play(taps + "wait 0.6");
  EXPECT_TRUE(h->traced("sound", {"\"how\":\"oneshot\""}).empty());  // no click, and no song either
  EXPECT_EQ(overlays(*h), 0);
  EXPECT_TRUE(loadsAsked(*h).empty());
  EXPECT_TRUE(h->errors.empty());
}

// The three parts of an entry test the key differently: a stored 1 or 2 brings the label, while
// the tick and the button answer to 1 alone.
TEST(Gallery, TheStoredValueDecidesLabelTickAndButtonApart) {
  struct Case {
    const char* stored;  // under "Ending16"; empty: never stored
    const char* label;
    const char* tick;
    bool replays;
  };
  for (const Case& c : {Case{"", "", "lock", false}, Case{"1", "#16 True Ending", "tick", true},
                        Case{"2", "#16 True Ending", "lock", false}}) {
    SCOPED_TRACE(c.stored);
    // `*c.stored` is the terminating zero for the empty case, so no "pref" line is written and the
    // key stays absent, which is not the same as storing a value.
    auto h = open("Endings", *c.stored ? std::string("pref Ending16 ") + c.stored + "\n" : "");
    EXPECT_EQ(h->text("Ending 16 Label"), c.label);
    EXPECT_EQ(h->obj("Ending 16 Tick")->sprite->picture, c.tick);
    h->play("tap ending16\nwait 0.6");
    auto loads = loadsAsked(*h);
    // The cases without a replay leave here, before the code below indexes the first click.
    if (!c.replays) {
      EXPECT_TRUE(clicks(*h).empty());
      EXPECT_TRUE(loads.empty());
      continue;
    }
    ASSERT_EQ(clicks(*h).size(), 1u);
    EXPECT_EQ(loads, std::vector<std::string>{"Scene4 - Good Time Machine Ending"});
    // The piece has no quotation marks, so traced() looks for it inside the line's texts and need
    // not match the full scene name.
    auto asked = h->traced("scene", {"Good Time Machine"});
    if (asked.empty()) asked = h->traced("refused", {"Good Time Machine"});  // not written yet
    ASSERT_EQ(asked.size(), 1u);
    // The load follows the click by half a second, 30 frames at 60 a second.
    EXPECT_EQ(GameHarness::frameOf(asked[0]) - GameHarness::frameOf(clicks(*h)[0]), 30);
  }
}

TEST(Gallery, EachButtonReplaysItsOwnEndingScene) {
  // In button order: entry i belongs to scenes[i - 1], so a reordering here changes which scene
  // each button is expected to load.
  const char* scenes[] = {"Scene - Idol Ending",
                          "Scene - Normal Guy Ending",
                          "Scene - Hospital Ending",
                          "Scene - Otaku Ending",
                          "Scene - Duo Ending",
                          "Scene - Insanity Ending",
                          "Scene - Slave Ending",
                          "Scene - Loser Ending",
                          "Scene2 - Best Friends Ending",
                          "Scene2 - Ignored Ending",
                          "Scene2 - Jail Ending",
                          "Scene2 - Marisot Murder Ending",
                          "Scene4 - Lovers Ending",
                          "Scene4 - Yandere Ending",
                          "Scene4 - Evil Time Machine Ending",
                          "Scene4 - Good Time Machine Ending"};
  // With every ending seen, a button tied to the wrong scene shows up as a wrong name rather than
  // as no load at all.
  std::string allSeen;
  for (int i = 1; i <= 16; ++i) allSeen += "pref Ending" + n(i) + " 1\n";
  for (int i = 1; i <= 16; ++i) {
    SCOPED_TRACE(i);
    // A new game for each button keeps earlier loads out of the trace that loadsAsked() reads.
    auto h = open("Endings", allSeen);
    h->play("tap ending" + n(i) + "\nframes 1");
    // Counted one frame after the tap, while the replay is still waiting to load.
    EXPECT_EQ(overlays(*h), 1);
    h->play("wait 0.6");
    EXPECT_EQ(loadsAsked(*h), std::vector<std::string>{scenes[i - 1]});
  }
}

// One load at most comes out of the two presses, and the later press decides it; ending 3, tapped
// first, is not loaded in any of the cases.
TEST(Gallery, APressDuringTheReplaysWaitDecidesWhatLoads) {
  struct Case {
    const char* pressed;
    std::vector<std::string> loads;
  };
  // Ending 6 has no stored key, yet pressing it during the wait still redirects the load. Pressing
  // "Back" leaves nothing to load.
  for (const Case& c :
       {Case{"ending5", {"Scene - Duo Ending"}}, Case{"ending6", {"Scene - Insanity Ending"}}, Case{"Back", {}}}) {
    SCOPED_TRACE(c.pressed);
    auto h = open("Endings", "pref Ending3 1\npref Ending5 1\n");  // ending 6 unseen
    // Ten frames put the second input well inside the 30-frame wait. It is a press without a
    // release, so the press alone must make the difference. The final 36 frames run past the end
    // of the first tap's wait.
    h->play(std::string("tap ending3\nframes 10\npress ") + c.pressed + "\nwait 0.6");
    EXPECT_EQ(loadsAsked(*h), c.loads);
    if (c.loads.empty()) {
      EXPECT_EQ(h->engine->sceneName(), "Endings");
    }
  }
}

TEST(Gallery, BackButtonAndBackKeyReturnToTheTitle) {
  for (const char* input : {"tap Back", "back"}) {
    SCOPED_TRACE(input);
    auto h = open("Endings");
    h->play(std::string(input) + "\nwait 0.6");
    ASSERT_EQ(clicks(*h).size(), 1u);
    auto loaded = h->traced("scene", {"\"name\":\"Title\""});
    // The harness's own first load of "Title" is loaded[0]; the return from the gallery is
    // loaded[1].
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(GameHarness::frameOf(loaded[1]) - GameHarness::frameOf(clicks(*h)[0]), 30);
  }
}

// The keys 0 and 17 lie just outside the range 1 to 16 and are stored as 1, so an entry that did
// read them would lose its "kept" label or its lock.
TEST(Gallery, EntriesNamingNoEndingKeepWhatTheSceneGivesThem) {
  // "Ending0" is what a scene change stores before any ending; a key past 16 is never read.
  auto h = open("Odd Gallery", "pref Ending0 1\npref Ending17 1\n");
  for (const char* label : {"Label 0", "Label 17"}) EXPECT_EQ(h->text(label), "kept") << label;
  for (const char* tick : {"Tick 0", "Tick 17"}) EXPECT_EQ(h->obj(tick)->sprite->picture, "lock") << tick;
}

// The key is written after opening and two frames are run, so an entry that read its key again
// each frame would be caught.
TEST(Gallery, EntriesShowTheKeysAsTheyWereWhenTheGalleryOpened) {
  auto h = open("Endings");
  h->play("pref Ending1 1\nframes 2");
  EXPECT_EQ(h->text("Ending 1 Label"), "");
  EXPECT_EQ(h->obj("Ending 1 Tick")->sprite->picture, "lock");
}

TEST(Gallery, TheDoorLabelAndTheHeartFollowTheSecretKey) {
  struct Case {
    const char* prefs;
    const char* texter;
    bool heart;
  };
  // Only a stored 1 turns the label and the heart on; 2 behaves like no key. The language changes
  // the ordinary label to "Soutenir", but "Secret Options" reads the same in both.
  for (const Case& c :
       {Case{"", "Support", false}, Case{"pref supported 2\n", "Support", false},
        Case{"pref supported 1\n", "Secret Options", true}, Case{"pref Language 1\n", "Soutenir", false},
        Case{"pref Language 1\npref supported 1\n", "Secret Options", true}}) {
    SCOPED_TRACE(c.prefs);
    auto h = open("Credits", c.prefs);
    EXPECT_EQ(h->text("Texter"), c.texter);
    EXPECT_EQ(h->exists("Support Heart"), c.heart);
  }
}
