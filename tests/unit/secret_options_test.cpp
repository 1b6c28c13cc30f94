// The secret options screen and the touch effect, played headless: what each stored size and colour
// shows on a particle system and on the rings, the eight choice buttons, the touch effect that
// follows the finger in every later scene and is never doubled, the "Support" door, the links and
// the achievement message of the desktop store build.
#include <optional>
#include <string>
#include <vector>

#include "SCRIPTS/menus/FingerTouchEffect.h"
#include "game_harness.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(MARISOT_TEST_DIR) / "fixtures" / "secret_options";

const std::string kOnTitle = "pref volumeCheck 1\npref firstTime 1\npref FirstAttempt 1\npref Volume 1.0\nframes 1\n";

// `platformCode` plays --platform-code; without it the title's selector reports the desktop store.
std::unique_ptr<GameHarness> open(const std::string& scene, const std::string& prefs = "",
                                  std::optional<int> platformCode = 0) {
  auto h = std::make_unique<GameHarness>(kFixtures, MARISOT_CONTENT_DIR, plat::EngineOptions{0, platformCode});
  h->play(kOnTitle + prefs + "load " + scene + "\nframes 1");
  return h;
}

std::vector<plat::Object*> named(const GameHarness& h, const std::string& name) {
  std::vector<plat::Object*> found;
  h.engine->forEachObject([&](plat::Object* o) {
    if (o->name() == name && !o->destroyed()) found.push_back(o);
  });
  return found;
}

std::vector<std::string> clicks(const GameHarness& h) { return h.traced("sound", {"\"clip\":\"click\""}); }

const plat::Color kPaleYellow{1, 1, 0.44f, 1}, kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1};

struct Shown {
  float rate, speed;
  plat::Color colour;
};

// The pointer goes through canvas pixels and back, so a world point it reaches is near, not equal.
void expectAt(const plat::Object* o, plat::Vec3 at) {
  ASSERT_TRUE(o);
  plat::Vec3 p = o->position();
  EXPECT_NEAR(p.x, at.x, 1e-4) << o->name();
  EXPECT_NEAR(p.y, at.y, 1e-4) << o->name();
  EXPECT_EQ(p.z, at.z) << o->name();
}

void expectParticles(const plat::Object* o, const Shown& s) {
  ASSERT_TRUE(o && o->particles) << (o ? o->name() : "no object");
  EXPECT_EQ(o->particles->rate, s.rate) << o->name();
  EXPECT_EQ(o->particles->speed, s.speed) << o->name();
  EXPECT_TRUE(o->particles->startColor == s.colour) << o->name();
}

}  // namespace

TEST(SecretOptions, EachStoredValueShowsItsRowOrLeavesTheDisplayAsItWas) {
  // The fixture's displays start at rate 7, speed 7, grey, and the rings at x 9.
  const plat::Color grey{0.5f, 0.5f, 0.5f, 1};
  struct Case {
    int size, colour;  // stored "chooser1", "chooser2"; 0 is a missing key
    float rate, speed, sizeX;
    plat::Color start;
    float colourX;
  };
  for (const Case& c :
       {Case{0, 0, 60, 0.97f, -4.62f, kPaleYellow, -4.62f}, Case{1, 1, 60, 0.97f, -4.62f, kPaleYellow, -4.62f},
        Case{2, 2, 125, 1.5f, -1.56f, kBlack, -1.56f}, Case{3, 3, 250, 2, 1.46f, kWhite, 1.46f},
        Case{4, 4, 500, 4, 4.52f, kRed, 4.52f},
        Case{5, 4, 7, 7, 9, kRed, 4.52f},        // an unknown size leaves rate, speed and ring
        Case{3, -1, 250, 2, 1.46f, grey, 9}}) {  // an unknown colour leaves colour and ring
    SCOPED_TRACE(std::to_string(c.size) + "/" + std::to_string(c.colour));
    std::string prefs;
    if (c.size) prefs += "pref chooser1 " + std::to_string(c.size) + "\n";
    if (c.colour) prefs += "pref chooser2 " + std::to_string(c.colour) + "\n";
    auto h = open("Chooser Kinds", prefs);
    expectParticles(h->obj("Both"), {c.rate, c.speed, c.start});
    expectParticles(h->obj("Colour Only"), {7, 7, c.start});
    expectParticles(h->obj("No Kind"), {7, 7, grey});
    EXPECT_EQ(h->obj("Size Ring")->position(), (plat::Vec3{c.sizeX, 1, 2}));
    EXPECT_EQ(h->obj("Colour Ring")->position(), (plat::Vec3{c.colourX, -1, 3}));
    EXPECT_EQ(h->obj("No Kind")->position(), (plat::Vec3{9, 0, 0}));
  }
}

TEST(SecretOptions, WithNothingStoredTheScreenShowsTheFirstSizeAndColour) {
  auto h = open("Secret Options");
  expectParticles(h->obj("FingerTouch"), {60, 0.97f, kPaleYellow});
  EXPECT_EQ(h->obj("Size Ring")->position().x, -4.62f);
  EXPECT_EQ(h->obj("Colour Ring")->position().x, -4.62f);
  h->play("tap Back");
  auto bursts = named(*h, "Touch Burst(Clone)");
  ASSERT_EQ(bursts.size(), 1u);
  expectParticles(bursts[0], {60, 0.97f, kPaleYellow});
}

TEST(SecretOptions, AChoiceButtonStoresItsValueAndEveryDisplayShowsItAtOnce) {
  struct Case {
    const char* button;
    const char* key;
    int value;
    Shown touch;  // the touch effect's own particles, and every burst placed afterwards
    const char* ring;
    float ringX;
  };
  for (const Case& c : {Case{"1", "chooser1", 1, {60, 0.97f, kPaleYellow}, "Size Ring", -4.62f},
                        Case{"2", "chooser1", 2, {125, 1.5f, kPaleYellow}, "Size Ring", -1.56f},
                        Case{"3", "chooser1", 3, {250, 2, kPaleYellow}, "Size Ring", 1.46f},
                        Case{"4", "chooser1", 4, {500, 4, kPaleYellow}, "Size Ring", 4.52f},
                        Case{"5", "chooser2", 1, {60, 0.97f, kPaleYellow}, "Colour Ring", -4.62f},
                        Case{"6", "chooser2", 2, {60, 0.97f, kBlack}, "Colour Ring", -1.56f},
                        Case{"7", "chooser2", 3, {60, 0.97f, kWhite}, "Colour Ring", 1.46f},
                        Case{"8", "chooser2", 4, {60, 0.97f, kRed}, "Colour Ring", 4.52f}}) {
    SCOPED_TRACE(c.button);
    // Start from the other end of both rows, so that every case moves something; the row not
    // tapped keeps showing red, or the largest size.
    auto h = open("Secret Options", "pref chooser1 4\npref chooser2 4\n");
    const bool size = std::string(c.key) == "chooser1";
    const Shown touch = size ? Shown{c.touch.rate, c.touch.speed, kRed} : Shown{500, 4, c.touch.colour};
    h->play(std::string("tap ") + c.button);
    EXPECT_EQ(h->pref(c.key), c.value);
    EXPECT_EQ(clicks(*h).size(), 1u);
    // In the frame of the release.
    expectParticles(h->obj("FingerTouch"), touch);
    expectParticles(h->obj("Burst Preview"), touch);
    EXPECT_EQ(h->obj("FingerTouch Petals")->particles->startColor, touch.colour);
    EXPECT_EQ(h->obj(c.ring)->position().x, c.ringX);
    EXPECT_EQ(h->obj(c.ring)->position().y, size ? 2.1f : -0.6f);
    // The next burst shows it too.
    h->play("pressat 8 4.5\nreleaseat 8 4.5");
    auto bursts = named(*h, "Touch Burst(Clone)");
    ASSERT_EQ(bursts.size(), 2u);
    expectParticles(bursts[1], touch);
  }
}

TEST(SecretOptions, ChoicesMadeBeforeAnyTouchEffectExistsAreTakenUpWhenItIsCreated) {
  auto h = open("Bare Options");
  ASSERT_EQ(h->obj("FingerTouch"), nullptr);
  h->play("tap 3\ntap 8");
  EXPECT_EQ(h->pref("chooser1"), 3);
  EXPECT_EQ(h->pref("chooser2"), 4);
  EXPECT_EQ(h->obj("Size Ring")->position().x, 1.46f);
  EXPECT_EQ(h->obj("Colour Ring")->position().x, 4.52f);
  EXPECT_EQ(clicks(*h).size(), 2u);
  h->play("load Secret Options\nframes 1");
  expectParticles(h->obj("FingerTouch"), {250, 2, kRed});
}

TEST(SecretOptions, TheTouchEffectWaitsUntilTheFirstPressThenFollowsTheFingerAndParksBehindTheCamera) {
  auto h = open("Secret Options");
  plat::Object* touch = h->obj("FingerTouch");
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(touch->position(), (plat::Vec3{0, -20, 100}));
  h->play("frames 5");
  EXPECT_EQ(touch->position(), (plat::Vec3{0, -20, 100}));
  // Held over a button it follows the pointer; over empty space it stands at the origin.
  h->play("pressat 1.7 -2.4");
  expectAt(touch, {1.7f, -2.4f, 0});
  auto bursts = named(*h, "Touch Burst(Clone)");
  ASSERT_EQ(bursts.size(), 1u);
  expectAt(bursts[0], {1.7f, -2.4f, 0});
  h->play("point 8 4.5\nframes 1");
  expectAt(touch, {0, 0, 0});
  h->play("releaseat 1.5 -0.6");
  expectAt(touch, {1.5f, -0.6f, -200});
  // A press over empty space puts its burst at the world origin.
  h->play("pressat 8 4.5\nreleaseat 8 4.5");
  bursts = named(*h, "Touch Burst(Clone)");
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_EQ(bursts[1]->position(), (plat::Vec3{0, 0, 0}));
  EXPECT_EQ(touch->position(), (plat::Vec3{0, 0, -200}));
  // Behind the camera its particles are out of sight; only its petals use that picture.
  h->play("wait 1");
  EXPECT_FALSE(h->obj("FingerTouch Petals")->particles->particles.empty());
  for (auto& item : h->engine->drawList().items)
    EXPECT_NE(item.quad.picture, "petal") << "a petal of the parked effect is drawn";
  // Each burst goes two seconds after it was placed.
  h->play("wait 2.1");
  EXPECT_TRUE(named(*h, "Touch Burst(Clone)").empty());
  EXPECT_TRUE(h->errors.empty());
}

TEST(SecretOptions, TheTouchEffectLivesOnInLaterScenesAndASecondVisitDoesNotDoubleIt) {
  auto h = open("Secret Options", "pref supported 1\npref chooser1 2\n");
  const plat::ObjRef first = h->obj("FingerTouch");
  // "Support" reloads the screen itself once the door is open; the new copy removes itself at its start.
  h->play("tap Support\nwait 0.6");
  ASSERT_EQ(h->traced("scene", {"\"name\":\"Secret Options\""}).size(), 2u);
  auto touches = named(*h, "FingerTouch");
  ASSERT_EQ(touches.size(), 1u);
  ASSERT_TRUE(first);
  EXPECT_EQ(touches[0], first.get());
  EXPECT_EQ(FingerTouchEffect::classWide(*h->engine).awesome, 1);
  // The reloaded screen sends its choices to the one that stayed.
  h->play("tap 4");
  EXPECT_EQ(first->particles->rate, 500);
  // A story scene and the title keep it too, and it bursts at every press there.
  h->play("load test Scene\nframes 2\npressat 0 0\nreleaseat 0 0\nload Title\nframes 1\npressat 0 0\nreleaseat 0 0");
  touches = named(*h, "FingerTouch");
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0], first.get());
  EXPECT_EQ(named(*h, "Touch Burst(Clone)").size(), 1u);  // the story scene's went with it
  EXPECT_EQ(h->traced("scene").size(), 5u);
  EXPECT_TRUE(h->errors.empty());
}

TEST(SecretOptions, SupportShowsAPanelPerTapUntilTheSongSequenceWasPlayed) {
  auto h = open("Secret Options");
  h->play("tap Support\ntap Support\nwait 0.6");
  EXPECT_EQ(named(*h, "Secret Support Panel(Clone)").size(), 2u);
  EXPECT_EQ(clicks(*h).size(), 2u);
  EXPECT_EQ(h->traced("scene").size(), 2u);
  EXPECT_TRUE(named(*h, "Transfer(Clone)").empty());
}

TEST(SecretOptions, ButtonsLeaveBehindTheOverlayOrOpenTheirLinkHalfASecondLater) {
  struct Case {
    const char* input;  // a button's name, or "back" for the back key
    const char* scene;  // loaded, or
    const char* link;   // opened, in every build
  };
  for (const Case& c :
       {Case{"Start", "test Scene", nullptr}, Case{"Credits", "Credits", nullptr}, Case{"Back", "Title", nullptr},
        Case{"back", "Title", nullptr}, Case{"Rate", nullptr, "GameStorePageAndroid"},
        Case{"More Games", nullptr, "MakerPageAndroid"}, Case{"Follow", nullptr, "MakerSocialPage"}}) {
    SCOPED_TRACE(c.input);
    auto h = open("Secret Options", "", 1);
    h->play(std::string(c.input) == "back" ? "back" : std::string("tap ") + c.input);
    auto tapped = clicks(*h);
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(named(*h, "Transfer(Clone)").size(), c.scene ? 1u : 0u);
    h->play("wait 0.6");
    auto events = c.scene ? h->traced("scene", {std::string("\"name\":\"") + c.scene + "\""})
                          : h->traced("link", {std::string("\"kind\":\"") + c.link + "\""});
    ASSERT_EQ(events.size(), std::string(c.input) == "Back" || std::string(c.input) == "back" ? 2u : 1u);
    EXPECT_EQ(GameHarness::frameOf(events.back()) - GameHarness::frameOf(tapped[0]), 30);
    EXPECT_EQ(h->traced("link").size(), c.link ? 1u : 0u);
  }
}

TEST(SecretOptions, ReleaseOverAnotherObjectOrOverNothingDoesNothing) {
  auto h = open("Secret Options");
  h->play("press 2\nrelease 3\npress 4\nreleaseat 8 4.5\npressat 8 4.5\nrelease 1\nwait 0.6");
  EXPECT_EQ(h->pref("chooser1"), 0);
  EXPECT_TRUE(clicks(*h).empty());
  EXPECT_EQ(h->obj("Size Ring")->position().x, -4.62f);
  EXPECT_TRUE(h->traced("pref", {"chooser"}).empty());
  EXPECT_TRUE(h->traced("link").empty());
  // The touch effect still bursts at every press.
  EXPECT_EQ(named(*h, "Touch Burst(Clone)").size(), 3u);
}

TEST(SecretOptions, OnlyTheDesktopStoreBuildAsksForItsAchievement) {
  for (std::optional<int> code :
       {std::optional<int>{0}, std::optional<int>{1}, std::optional<int>{2}, std::optional<int>{}}) {
    SCOPED_TRACE(code ? *code : -1);
    auto h = open("Secret Options", "", code);
    bool desktop = !code || *code == 2;  // the title's selector holds the desktop store's code
    auto sent = h->traced("unanswered", {"\"message\":\"achievementGet\""});
    ASSERT_EQ(sent.size(), desktop ? 1u : 0u);
    if (desktop) {
      EXPECT_TRUE(GameHarness::holds(GameHarness::fields(sent[0]), "\"to\":\"STEAM\",\"arg\":30")) << sent[0];
    }
  }
}
