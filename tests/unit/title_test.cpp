// The title screen, played headless: first start, later starts, the language chooser, the volume
// button, taps that must not act, the scene change to the prologue and the store links by platform.
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Plugins/WhichPlatform.h"
#include "SCRIPTS/title/TitleMenu.h"
#include "game_harness.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(MARISOT_TEST_DIR) / "fixtures" / "title";

// The real title over a stand-in prologue; `platformCode` plays the --platform-code option.
std::unique_ptr<GameHarness> title(std::optional<int> platformCode = {}) {
  // An empty platformCode leaves the code that the content sets, which the store link test expects
  // to be 2.
  return std::make_unique<GameHarness>(kFixtures, MARISOT_CONTENT_DIR, plat::EngineOptions{0, platformCode});
}

// A later start of the installation: the first-start flags are stored.
const char* kSeenBefore = "pref volumeCheck 1\npref firstTime 1\npref FirstAttempt 1\npref Volume 1.0\n";

// Keys stand in trace order with repeats kept, so a test can compare the whole sequence of writes.
// Writes made by a script's own pref commands are in it too.
std::vector<std::string> writtenKeys(const GameHarness& h) {
  std::vector<std::string> keys;
  for (auto& l : h.traced("pref")) keys.push_back(GameHarness::fields(l).text("key"));
  return keys;
}

std::vector<std::string> clicks(const GameHarness& h) { return h.traced("sound", {"\"clip\":\"click\""}); }

}  // namespace

TEST(TitleStart, FirstStartSetsUpOnceShowsTheChooserAndAsksForSignIn) {
  auto h = title();
  h->play("frames 1");
  // The exact list pins the order of the start's steps: an extra, missing or moved write fails
  // here.
  EXPECT_EQ(writtenKeys(*h),
            (std::vector<std::string>{"volumeCheck", "Volume", "firstTime", "whichOne", "FirstAttempt"}));
  EXPECT_EQ(h->prefs.getFloat("Volume"), 1.0f);
  EXPECT_EQ(h->engine->listenerVolume(), 1.0f);
  EXPECT_EQ(clicks(*h).size(), 1u);
  EXPECT_EQ(h->countNamed("Languages(Clone)"), 1);
  // Nothing in the headless title handles connectMe, so the sign-in request can be seen as an
  // "unanswered" trace entry.
  EXPECT_EQ(h->traced("unanswered", {"\"to\":\"Main Camera\"", "\"message\":\"connectMe\""}).size(), 1u);
  // These prefab references must be set once the first frame has run; the overlay tests
  // instantiate theirs from transfer.
  auto& cw = TitleMenu::classWide(*h->engine);
  EXPECT_EQ(cw.menu.name, "In Scene Menu");
  EXPECT_EQ(cw.transfer.name, "Transfer");
  EXPECT_EQ(cw.rewind.name, "Rewind");
  EXPECT_TRUE(h->errors.empty());
}

TEST(TitleStart, LanguagePickStoresItAndReloadsTheTitleInThatLanguageWithoutFirstStartSteps) {
  struct Case {
    const char* button;
    int code;
    const char* startLabel;
  };
  for (const Case& c : {Case{"English", 0, "Start"}, Case{"French", 1, "Commencer"}, Case{"Spanish", 2, "Empezar"}}) {
    SCOPED_TRACE(c.button);
    auto h = title();
    h->play(std::string("frames 1\ntap ") + c.button + "\nwait 1");
    auto picked = h->traced("pref", {"\"key\":\"Language\""});
    // One write exactly, because picked[0] is the moment that the reload is timed from below.
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(h->pref("Language"), c.code);
    auto scenes = h->traced("scene", {"\"name\":\"Title\""});
    // The trace holds the first load as well as the reload, hence two.
    ASSERT_EQ(scenes.size(), 2u);
    // At 60 frames a second, 30 frames are the half second between storing the language and
    // loading the title again.
    EXPECT_EQ(GameHarness::frameOf(scenes[1]) - GameHarness::frameOf(picked[0]), 30);
    // The new title: labels in the new language, the chooser gone, and only steps 3 to 6 again.
    EXPECT_EQ(h->text("Start Label"), c.startLabel);
    EXPECT_EQ(h->countNamed("Languages(Clone)"), 0);
    // The first five keys come from the first start and Language from the pick. The second start
    // adds whichOne alone, which shows that the stored flags held back the rest.
    EXPECT_EQ(writtenKeys(*h), (std::vector<std::string>{"volumeCheck", "Volume", "firstTime", "whichOne",
                                                         "FirstAttempt", "Language", "whichOne"}));
    EXPECT_EQ(h->traced("unanswered", {"connectMe"}).size(), 1u);
  }
}

TEST(TitleStart, LaterRunSkipsFirstStartStepsAndAppliesTheStoredVolume) {
  auto h = title();
  // kSeenBefore already stores 1.0, so 0.4 is a second write that replaces it, and Volume stands
  // twice in the list below.
  h->play(std::string(kSeenBefore) + "pref Volume 0.4\nframes 2");
  EXPECT_EQ(writtenKeys(*h), (std::vector<std::string>{"volumeCheck", "firstTime", "FirstAttempt", "Volume", "Volume",
                                                       "whichOne"}));  // the script's, then the start's one
  EXPECT_EQ(h->engine->listenerVolume(), 0.4f);
  EXPECT_TRUE(clicks(*h).empty());
  EXPECT_EQ(h->countNamed("Languages(Clone)"), 0);
  EXPECT_TRUE(h->traced("unanswered", {"connectMe"}).empty());
}

TEST(TitleButtons, AudioStepsTheVolumeAndTheIconFollows) {
  auto h = title();
  // With firstTime stored the start makes no click of its own, so the five clicks counted at the
  // end are the five taps.
  h->play("pref firstTime 1\nframes 1");
  EXPECT_EQ(h->obj("audio")->sprite->picture, "volume-1");
  struct Step {
    float volume;
    const char* icon;
  };
  int n = 0;
  // The steps run 1, 0.7, 0.4, 0 and back to 1. The fifth tap shows that the round starts again
  // after the wrap.
  for (const Step& s : {Step{0.7f, "volume-07"}, Step{0.4f, "volume-04"}, Step{0.0f, "volume-0"},
                        Step{1.0f, "volume-1"}, Step{0.7f, "volume-07"}}) {
    SCOPED_TRACE(++n);
    h->play("tap audio");
    // Store and listener must both have the new step as soon as the tap has played; the icon is
    // given one more frame.
    EXPECT_EQ(h->prefs.getFloat("Volume"), s.volume);
    EXPECT_EQ(h->engine->listenerVolume(), s.volume);
    h->frames(1);
    EXPECT_EQ(h->obj("audio")->sprite->picture, s.icon);
  }
  EXPECT_EQ(clicks(*h).size(), 5u);
}

// The listener hears the new step while the store on disk still holds the old one: nothing waits on the
// disk between the click and the volume it is mixed at.
TEST(TitleButtons, AudioReachesTheListenerBeforeTheStoreIsSaved) {
  // Opens the preference file afresh at each volume change, so it records what has reached the
  // disk and not what the engine's own store holds in memory.
  struct DiskWatchingAudio : plat::SilentAudio {
    std::filesystem::path file;
    std::vector<std::pair<float, float>> heard;  // listener volume, "Volume" on disk at that moment
    void setListenerVolume(float v) override { heard.emplace_back(v, plat::PreferenceStore(file).getFloat("Volume")); }
  };
  // The process id keeps test processes running side by side out of each other's directory, and
  // remove_all clears what an earlier process with the same id may have left.
  auto dir = std::filesystem::temp_directory_path() / ("marisot-volume-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  DiskWatchingAudio audio;
  audio.file = dir / "prefs";
  {
    // This store has a scope of its own, so it is gone before the engine's store opens the same
    // file.
    plat::PreferenceStore seed(audio.file);
    // The three flags make this a later start, which keeps the stored volume instead of setting it
    // up.
    for (const char* key : {"volumeCheck", "firstTime", "FirstAttempt"}) seed.setInt(key, 1);
    seed.setFloat("Volume", 1.0f);
  }
  plat::Content content(kFixtures, MARISOT_CONTENT_DIR);
  plat::PreferenceStore prefs(audio.file);
  // The engine is put together by hand here so that it uses the watching audio and a store on the
  // file being watched.
  plat::Engine engine(content, prefs, audio, nullptr, nullptr, {});
  registerTestClasses(engine.classes());
  engine.loadScene("Title");
  plat::HeadlessRunner runner(engine, 60);
  std::istringstream in("frames 1\ntap audio\ntap audio\n");
  auto commands = plat::parseInputScript(in);
  ASSERT_FALSE(plat::failed(commands));
  std::ostringstream err;
  ASSERT_EQ(runner.run(std::get<0>(commands), "script", err), 0) << err.str();
  // The start may set the listener's volume as well, so the test asks for at least two entries and
  // reads the last two.
  ASSERT_GE(audio.heard.size(), 2u);
  auto last = audio.heard.end();
  // The first tap is heard at 0.7 with 1.0 still on disk. The second is heard at 0.4 with 0.7 on
  // disk, so the first step had been saved by then.
  EXPECT_EQ(last[-2], (std::pair{0.7f, 1.0f}));
  EXPECT_EQ(last[-1], (std::pair{0.4f, 0.7f}));
  // The last step is on disk while prefs is still open, so saving does not wait for the store to
  // be closed.
  EXPECT_EQ(plat::PreferenceStore(audio.file).getFloat("Volume"), 0.4f);
  std::filesystem::remove_all(dir);
}

TEST(TitleButtons, AudioLeavesAVolumeThatIsNoStepAloneButClicks) {
  auto h = title();
  h->play(std::string(kSeenBefore) + "pref Volume 0.5\nframes 1\ntap audio\nframes 1");
  // 0.5 lies between the steps 0.7 and 0.4, and the tap must not round it to either of them.
  EXPECT_EQ(h->prefs.getFloat("Volume"), 0.5f);
  EXPECT_EQ(h->traced("pref", {"\"key\":\"Volume\""}).size(), 2u);  // the script's two writes only
  EXPECT_EQ(h->engine->listenerVolume(), 0.5f);
  EXPECT_EQ(clicks(*h).size(), 1u);
}

TEST(TitleButtons, ReleaseOverAnotherButtonDoesNothing) {
  const std::pair<const char*, const char*> cases[] = {{"Start", "Credits"}, {"Language", "Start"}, {"audio", "Rate"}};
  for (auto [pressed, released] : cases) {
    SCOPED_TRACE(std::string(pressed) + " -> " + released);
    auto h = title();
    // Waiting a full second outlasts the half-second delay of a scene change or a link, so an
    // action that was merely late would still be caught.
    h->play(std::string(kSeenBefore) + "frames 1\npress " + pressed + "\nrelease " + released + "\nwait 1");
    EXPECT_TRUE(clicks(*h).empty());
    // The one scene entry is the title's own first load.
    EXPECT_EQ(h->traced("scene").size(), 1u);
    EXPECT_TRUE(h->traced("link").empty());
    EXPECT_EQ(h->countNamed("Transfer(Clone)") + h->countNamed("Languages(Clone)"), 0);
    EXPECT_EQ(h->prefs.getFloat("Volume"), 1.0f);
  }
}

TEST(TitleButtons, TwoLanguageTapsPlaceTwoChoosers) {
  auto h = title();
  h->play(std::string(kSeenBefore) + "frames 1\ntap Language\ntap Language");
  // An open chooser neither blocks the button nor is replaced: the second tap adds another one on
  // top.
  EXPECT_EQ(h->countNamed("Languages(Clone)"), 2);
  EXPECT_EQ(clicks(*h).size(), 2u);
}

TEST(TitleButtons, TheChooserLeavesAllOfTheLanguageButtonInReach) {
  auto h = title();
  h->play("frames 1");  // the first start's chooser is up
  const plat::Object* button = h->obj("Language");
  const plat::Vec3 c = button->position();
  // The top edge is the button's y plus half its collider's height, which takes the collider as
  // centred on the object and unscaled.
  const float top = c.y + button->collider->size.y / 2;
  int choosers = 1;
  // The points are just inside the top edge, the centre and half a unit below it, so a chooser
  // that covered part of the button would swallow one of them.
  for (float y : {top - 0.02f, c.y, c.y - 0.5f}) {
    SCOPED_TRACE(y);
    const std::string at = std::to_string(c.x) + " " + std::to_string(y);
    h->play("pressat " + at + "\nreleaseat " + at);
    // Each hit leaves one more chooser up, so the expected counts are 2, 3 and 4, and the later
    // points are tried under a growing pile.
    EXPECT_EQ(h->countNamed("Languages(Clone)"), ++choosers);
  }
}

TEST(TitleButtons, StartPlacesTheOverlayAndLoadsThePrologueHalfASecondLater) {
  auto h = title();
  // One frame after the tap the overlay must be there already, well before the scene changes.
  h->play(std::string(kSeenBefore) + "frames 1\ntap Start\nframes 1");
  EXPECT_EQ(h->countNamed("Transfer(Clone)"), 1);
  h->play("wait 1");
  auto tapped = clicks(*h);
  auto loaded = h->traced("scene", {"\"name\":\"test Scene\""});
  ASSERT_EQ(tapped.size(), 1u);
  ASSERT_EQ(loaded.size(), 1u);
  // Counted from the click, 30 frames are half a second.
  EXPECT_EQ(GameHarness::frameOf(loaded[0]) - GameHarness::frameOf(tapped[0]), 30);
  EXPECT_TRUE(h->errors.empty());
}

TEST(TitleButtons, StoreLinksFollowThePlatformCode) {
  struct Case {
    std::optional<int> option;  // --platform-code; none: the content's value, 2
    int code;
    const char* rate;
    const char* games;
  };
  for (const Case& c :
       {Case{0, 0, "GameStorePageAndroid", "BrandPageAndroid"}, Case{1, 1, "GameStorePageApple", "MakerPageApple"},
        Case{2, 2, nullptr, nullptr}, Case{std::nullopt, 2, nullptr, nullptr}}) {
    SCOPED_TRACE(c.code);
    auto h = title(c.option);
    // Each wait outlasts the half-second delay, so the Rate link is out before More Games is
    // tapped and links[0] and links[1] match the taps in order.
    h->play(std::string(kSeenBefore) + "frames 1\ntap Rate\nwait 0.6\ntap More Games\nwait 0.6");
    EXPECT_EQ(TitleMenu::classWide(*h->engine).whichPlatform2, c.code);
    EXPECT_EQ(h->obj("STEAM")->activeSelf(), c.code == 2);
    auto tapped = clicks(*h);
    // The buttons click on every platform code, even where no link follows.
    ASSERT_EQ(tapped.size(), 2u);
    auto links = h->traced("link");
    if (!c.rate) {
      EXPECT_TRUE(links.empty());
      continue;
    }
    ASSERT_EQ(links.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      testjson::Value link = GameHarness::fields(links[i]);
      EXPECT_EQ(link.text("kind"), i == 0 ? c.rate : c.games) << links[i];
      // rfind with position 0 can match at the very start alone, so a result of 0 means that the
      // address has this prefix.
      EXPECT_EQ(link.text("url").rfind("https://", 0), 0u) << links[i];
      EXPECT_EQ(GameHarness::frameOf(links[i]) - GameHarness::frameOf(tapped[i]), 30);
    }
  }
}

TEST(TitleButtons, AchievementsGoesToThePlatformObjectUnanswered) {
  auto h = title();
  h->play(std::string(kSeenBefore) + "frames 1\ntap Achievements");
  // The message goes out by object name, and with no handler there the trace entry is the evidence
  // that it was sent.
  EXPECT_EQ(h->traced("unanswered", {"\"to\":\"Platform\"", "\"message\":\"Achievements\""}).size(), 1u);
  EXPECT_EQ(clicks(*h).size(), 1u);
}

TEST(TitleButtons, FeedbackPromptLeavesTheViewAtOnceAndGoesHalfASecondLater) {
  auto h = title();
  h->play(std::string(kSeenBefore) + "frames 1");
  plat::ObjRef prompt = h->engine->instantiate({"Feedback Prompt"}, {3, 2, 1});
  h->play("frames 1\ntap Feedback Do Not Rate");
  ASSERT_TRUE(prompt);
  // The prompt drops by 1000 units, from y 2 to -998, with x and z unchanged: out of view at once,
  // though it still exists.
  EXPECT_EQ(prompt->position(), (plat::Vec3{3, -998, 1}));
  EXPECT_EQ(clicks(*h).size(), 1u);
  // The two checks bracket the half second: after 28 frames the prompt still exists, and two
  // frames later the reference tests false because the object is destroyed.
  h->frames(28);
  EXPECT_TRUE(prompt);
  h->frames(2);
  EXPECT_FALSE(prompt);
  EXPECT_EQ(h->countNamed("Feedback Do Not Rate"), 0);  // the button went with it
}

TEST(TitleButtons, BackKeyQuits) {
  auto h = title();
  h->play(std::string(kSeenBefore) + "frames 1\nback");
  EXPECT_TRUE(h->engine->quitRequested());
  // A single trace entry shows that one press asks to quit once.
  EXPECT_EQ(h->traced("quit").size(), 1u);
}

TEST(TitleStore, TheDesktopStoreObjectIsOnInTheDesktopBuildAndKeptOnceForTheRun) {
  for (int code : {0, 1, 2}) {
    SCOPED_TRACE(code);
    auto h = title(code);
    // The title is loaded three times in all, once after another scene and once straight over
    // itself, and neither way may leave a second store object.
    h->play("frames 1\nload Scene - Duo Ending\nframes 2\nload Title\nframes 2\nload Title\nframes 2");
    // The count includes objects that are switched off, since it is 1 for codes 0 and 1 as well;
    // exists below answers for active ones.
    EXPECT_EQ(h->countNamed("STEAM"), 1);
    EXPECT_EQ(h->exists("STEAM"), code == 2);  // switched on only in the desktop build
  }
}
