// The live heroine screen, played headless: the way back to the title, what a tap does, the target
// point's wandering and its chase of a held finger, the face on its leash, the eyes, and the face
// parts' offsets. The real screen is "test"; the bare rig is a fixture.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SCRIPTS/live/FaceMovement.h"
#include "SCRIPTS/live/Floater.h"
#include "game_harness.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(MARISOT_TEST_DIR) / "fixtures" / "live";

std::unique_ptr<GameHarness> live(const std::string& scene = "test") {
  auto h = std::make_unique<GameHarness>(kFixtures, MARISOT_CONTENT_DIR);
  h->play("pref firstTime 1\nload " + scene);
  return h;
}

struct RecordingServices : plat::Services {
  std::vector<int> rates;
  void openLink(const std::string&, const std::string&) override {}
  void setTargetFrameRate(int fps) override { rates.push_back(fps); }
};

Floater& floaterOf(const GameHarness& h) { return *h.obj("Floater")->behaviour<Floater>(); }
plat::Vec3 at(const GameHarness& h, const std::string& name) { return h.obj(name)->position(); }
float distance(plat::Vec3 a, plat::Vec3 b) { return (a - b).length(); }

std::vector<std::string> logged(const GameHarness& h) {
  std::vector<std::string> lines;
  for (auto& l : h.traced("log")) lines.push_back(GameHarness::fields(l).text("text"));
  return lines;
}

constexpr float kFrame = 1.0f / 60;
constexpr float kEps = 1e-4f;

}  // namespace

TEST(Live, TheTitleOpensTheScreenAndItAsksForSixtyFramesASecond) {
  GameHarness h;
  RecordingServices services;
  h.runner.reset();
  h.engine = std::make_unique<plat::Engine>(h.content, h.prefs, h.audio, &services, &h.trace);
  registerTestClasses(h.engine->classes());
  h.engine->onError = [&](const std::string& e) { h.errors.push_back(e); };
  h.engine->loadScene("Title");
  h.runner = std::make_unique<plat::HeadlessRunner>(*h.engine, 60);
  h.play("pref firstTime 1\nframes 1\ntap Marisot\nwait 0.6\nframes 1");
  EXPECT_EQ(h.engine->sceneName(), "test");
  EXPECT_EQ(services.rates, std::vector<int>{60});
  EXPECT_TRUE(h.errors.empty());
}

TEST(Live, BackKeyAndBackButtonLeaveForTheTitleBehindTheOverlayInFrontOfTheFace) {
  for (const char* leave : {"back", "tap Back"}) {
    SCOPED_TRACE(leave);
    auto h = live();
    h->play(leave);
    plat::Object* overlay = h->obj("Transfer(Clone)");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->position() == (plat::Vec3{0, 0, -6}));
    auto clicks = h->traced("sound", {"\"clip\":\"click\"", "\"source\":\"Marisot\""});
    ASSERT_EQ(clicks.size(), 1u);
    h->play("wait 0.6");
    auto title = h->traced("scene", {"\"name\":\"Title\""});
    ASSERT_EQ(title.size(), 2u);
    EXPECT_EQ(GameHarness::frameOf(title[1]) - GameHarness::frameOf(clicks[0]), 30);
  }
}

TEST(Live, EveryReleaseOverAnObjectIsLoggedAndOnlyAButtonTapActs) {
  struct Case {
    const char* input;
    std::vector<std::string> log;
    int clicks;
    const char* unanswered;  // the share request sent to the tapped button, if any
    bool link;               // MakerSocialPage, half a second after the tap
  };
  const Case cases[] = {
      {"tap Twitter", {"Twitter"}, 1, "\"to\":\"Twitter\",\"message\":\"twitterCall\"", false},
      {"tap Facebook", {"Facebook"}, 1, "\"to\":\"Facebook\",\"message\":\"facebookCall\"", false},
      {"tap Follow", {"Follow"}, 1, nullptr, true},
      {"tap Marisot", {"Marisot"}, 0, nullptr, false},
      {"pressat 7 1\nreleaseat 7 1", {"Background"}, 0, nullptr, false},
      {"press Twitter\nrelease Facebook", {"Facebook"}, 0, nullptr, false},
      {"press Facebook\nrelease Twitter", {"Twitter"}, 0, nullptr, false},
      {"press Back\nrelease Follow", {"Follow"}, 0, nullptr, false},
      {"pressat 50 50\nreleaseat 50 50", {}, 0, nullptr, false},  // beyond every collider
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    auto h = live();
    h->play(std::string(c.input) + "\nwait 0.6");
    EXPECT_EQ(logged(*h), c.log);
    auto clicks = h->traced("sound", {"\"clip\":\"click\""});
    EXPECT_EQ(clicks.size(), std::size_t(c.clicks));
    std::vector<std::string> shares;
    for (auto& l : h->traced("unanswered")) {
      std::string message = GameHarness::fields(l).text("message");
      if (message.size() > 4 && message.compare(message.size() - 4, 4, "Call") == 0) shares.push_back(l);
    }
    EXPECT_EQ(shares.size(), c.unanswered ? 1u : 0u);
    if (c.unanswered && !shares.empty()) {
      EXPECT_TRUE(GameHarness::holds(GameHarness::fields(shares[0]), c.unanswered)) << shares[0];
    }
    auto links = h->traced("link", {"\"kind\":\"MakerSocialPage\""});
    ASSERT_EQ(links.size(), c.link ? 1u : 0u);
    if (c.link) {
      EXPECT_EQ(GameHarness::frameOf(links[0]) - GameHarness::frameOf(clicks[0]), 30);
    }
    EXPECT_EQ(h->traced("scene").size(), 2u);  // still on the screen
  }
}

// Left alone, the point rests 5 s, then heads for a rest spot and hops three times, 1 s apart, each
// hop up and to the right of where the last began; the next spot comes 5 s after the first. The
// face trails it at 1 unit a second on its leash of 0.4.
TEST(Live, LeftAloneThePointRestsThenVisitsASpotAndHopsThreeTimes) {
  auto h = live();
  h->frames(1);  // the start
  Floater& f = floaterOf(*h);
  const plat::Vec3 home = at(*h, "Floater");
  std::vector<plat::Vec3> spots;
  for (int i = 1; i <= 9; ++i) spots.push_back(at(*h, "Spot " + std::to_string(i)));

  struct Aim {
    double t;
    plat::Vec3 aim, from;  // the new aim and the hop's starting point before it
  };
  std::vector<Aim> aims;
  plat::Vec3 aim = f.spotToMoveTo, from = f.currentSpot, point = home, face = at(*h, "Marisot");
  const double t0 = h->engine->time() - kFrame;  // the first count-down was in the start frame
  while (h->engine->time() - t0 < 10.5) {
    h->frames(1);
    plat::Vec3 nowPoint = at(*h, "Floater"), nowFace = at(*h, "Marisot");
    EXPECT_LE(distance(nowPoint, point), 8 * kFrame + kEps);
    EXPECT_LE(distance(nowFace, face), 1 * kFrame + kEps);
    EXPECT_LE(nowFace.length(), 0.4f + kEps);
    if (!(f.spotToMoveTo == aim)) aims.push_back({h->engine->time() - t0, f.spotToMoveTo, from});
    aim = f.spotToMoveTo;
    from = f.currentSpot;
    point = nowPoint;
    face = nowFace;
    if (aims.empty()) {
      ASSERT_TRUE(nowPoint == home);
    }
  }
  ASSERT_EQ(aims.size(), 5u);
  const double expectedAt[] = {5, 6, 7, 8, 10};
  for (std::size_t i = 0; i < aims.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(aims[i].t, expectedAt[i], 1.5 * kFrame);
  }
  for (std::size_t s : {0u, 4u})
    EXPECT_TRUE(std::find(spots.begin(), spots.end(), aims[s].aim) != spots.end()) << "aim " << s << " is no spot";
  for (std::size_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    plat::Vec3 d = aims[i].aim - aims[i].from;
    EXPECT_GE(d.x, 0.1f - kEps);
    EXPECT_LE(d.x, 1.0f + kEps);
    EXPECT_GE(d.y, 0.1f - kEps);
    EXPECT_LE(d.y, 1.0f + kEps);
    EXPECT_EQ(d.z, 0);
  }
  EXPECT_TRUE(aims[1].from == aims[0].aim);  // the first hop leaves from the rest spot itself
}

// A held finger stops the hops at once; the point settles where the finger was and the next rest
// spot comes 3 s after it let go.
TEST(Live, HoldingStopsTheHopsAndPutsOffTheNextSpot) {
  auto h = live();
  Floater& f = floaterOf(*h);
  h->play("wait 5.2");
  ASSERT_FALSE(f.spotToMoveTo == at(*h, "Floater"));  // on its way to a rest spot, hops pending
  h->play("pressat 3 2\nframes 9\nreleaseat 3 2");
  const double let = h->engine->time() - kFrame;
  const plat::Vec3 finger{3, 2, 0};
  EXPECT_TRUE(f.spotToMoveTo == finger);
  while (f.spotToMoveTo == finger && h->engine->time() - let < 4) h->frames(1);
  EXPECT_NEAR(h->engine->time() - let, 3, 1.5 * kFrame);
  EXPECT_TRUE(at(*h, "Floater") == finger);  // it settled there in the meantime
}

TEST(Live, AHeldFingerPullsThePointFastAndTheFaceSlowlyToTheEndOfItsLeash) {
  auto h = live("Live Rig");
  h->play("pressat 8 0");
  EXPECT_NEAR(at(*h, "Floater").x, 1 + 25 * kFrame, kEps);
  plat::Vec3 face = at(*h, "Face");
  for (int i = 0; i < 240; ++i) {
    h->frames(1);
    plat::Vec3 now = at(*h, "Face");
    EXPECT_LE(distance(now, face), kFrame + kEps);
    EXPECT_LE(now.length(), 2 + kEps);
    face = now;
  }
  EXPECT_TRUE(at(*h, "Floater") == (plat::Vec3{8, 0, 0}));
  EXPECT_NEAR(face.x, 2, kEps);
  EXPECT_NEAR(face.y, 0, kEps);
  // The eyes: one toward the point, its mirror image the other way, each held 0.3 from its start.
  EXPECT_NEAR(at(*h, "Eye Plain").x, 0.3f, kEps);
  EXPECT_NEAR(at(*h, "Eye Mirror").x, -0.3f, kEps);
  EXPECT_NEAR(at(*h, "Eye Plain").y, 0, kEps);
}

TEST(Live, OverNothingThePointHeadsForTheMiddleAndTheEyesStopThere) {
  auto h = live("Live Rig");
  h->play("pressat 50 50\nframes 2");
  plat::Vec3 plain = at(*h, "Eye Plain"), mirror = at(*h, "Eye Mirror");
  h->play("frames 60\nreleaseat 50 50");
  EXPECT_TRUE(at(*h, "Floater") == (plat::Vec3{}));
  EXPECT_GT(plain.x, 0.05f);  // they had looked toward the point before it came close
  EXPECT_TRUE(at(*h, "Eye Plain") == plain);
  EXPECT_TRUE(at(*h, "Eye Mirror") == mirror);
  EXPECT_TRUE(logged(*h).empty());
}

TEST(Live, FacePartsShiftAndStretchWithTheirDriver) {
  auto h = live("Live Rig");
  plat::Object* driver = h->obj("Driver");  // its base stands at x 10, so world x = local x + 10
  struct Case {
    const char* part;
    plat::Vec3 driver;  // local
    float x, y;         // the part's local position after two frames; it started at (1, 2)
  };
  const Case moves[] = {
      {"Bow Part", {1, 1, 0}, 1.1f, 2.05f},  // the bow flag wins over the eyebrows flag
      {"Brow Part", {1, 1, 0}, 1.1f, 2.4f},      {"Plain Part", {1, 1, 0}, 1.5f, 2.4f},
      {"Left Eye Part", {1, 1, 0}, 1.05f, 2.1f},  // right of its start: half
      {"Left Eye Part", {-1, 1, 0}, 0.9f, 2.1f},  // left of it: full, from the second frame on
      {"Right Eye Part", {1, 1, 0}, 1.1f, 2.1f}, {"Right Eye Part", {-1, 1, 0}, 0.95f, 2.1f},
  };
  for (const Case& c : moves) {
    SCOPED_TRACE(std::string(c.part) + " at " + std::to_string(c.driver.x));
    auto fresh = live("Live Rig");
    fresh->obj("Driver")->setLocalPosition(c.driver);
    fresh->frames(2);
    plat::Vec3 p = fresh->obj(c.part)->localPosition();
    EXPECT_NEAR(p.x, c.x, kEps);
    EXPECT_NEAR(p.y, c.y, kEps);
  }
  struct Stretch {
    const char* part;
    float driverWorldX, scale;
  };
  for (const Stretch& c :
       {Stretch{"Narrow Part", 0.5f, 0.5f}, Stretch{"Narrow Part", -0.5f, 1.25f}, Stretch{"Wide Part", 0.5f, 1.75f}}) {
    SCOPED_TRACE(std::string(c.part) + " at " + std::to_string(c.driverWorldX));
    driver->setLocalPosition({c.driverWorldX - 10, 0, 0});
    h->frames(1);
    EXPECT_NEAR(h->obj(c.part)->localScale().x, c.scale, kEps);
  }
}

TEST(Live, StayStillTakesTheRollOutOnly) {
  auto h = live("Live Rig");
  h->frames(1);
  plat::Quat rolled = h->obj("Rolled")->rotation();
  EXPECT_NEAR(rolled.w, 1, kEps);
  EXPECT_EQ(rolled.z, 0);
  plat::Quat tilted = h->obj("Tilted")->rotation(), tilt = plat::Quat::euler(20, 0, 0);
  EXPECT_NEAR(tilted.w, tilt.w, kEps);
  EXPECT_NEAR(tilted.x, tilt.x, kEps);
}
