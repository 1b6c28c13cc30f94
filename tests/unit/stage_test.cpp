// The small stage behaviours, on fixture scenes: the random picture, the spinner at any frame rate,
// the particle layer brought to the front, the rider on the camera, timed removal, and the
// frame-rate request with its invisible label.
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SCRIPTS/stage/particle.h"
#include "game_harness.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(MARISOT_TEST_DIR) / "fixtures" / "stage";

struct RecordingServices : plat::Services {
  std::vector<int> rates;
  void openLink(const std::string&, const std::string&) override {}
  void setTargetFrameRate(int fps) override { rates.push_back(fps); }
};

// The fixtures over the real content, with an engine that reports what it asks of the machine.
struct Stage {
  explicit Stage(const std::string& scene) : h(kFixtures, MARISOT_CONTENT_DIR) {
    h.runner.reset();
    h.engine = std::make_unique<plat::Engine>(h.content, h.prefs, h.audio, &services, &h.trace);
    registerTestClasses(h.engine->classes());
    h.engine->onError = [this](const std::string& e) { h.errors.push_back(e); };
    h.engine->loadScene("Title");
    h.runner = std::make_unique<plat::HeadlessRunner>(*h.engine, 60);
    h.play("pref firstTime 1\nload " + scene);
  }
  RecordingServices services;
  GameHarness h;
};

}  // namespace

TEST(Stage, RandomPicturesAreDrawnApartAndEveryOneShowsUp) {
  Stage s("Stage Random");
  std::set<std::string> seenA, seenB;
  int apart = 0;
  for (int visit = 0; visit < 200; ++visit) {
    s.h.play("load Stage Random\nframes 1");
    std::string a = s.h.obj("Pick A")->sprite->picture, b = s.h.obj("Pick B")->sprite->picture;
    seenA.insert(a);
    seenB.insert(b);
    apart += a != b;
  }
  EXPECT_EQ(seenA.size(), 16u);
  EXPECT_EQ(seenB.size(), 16u);
  EXPECT_FALSE(seenA.count("lock"));  // the editor picture is always replaced
  EXPECT_GT(apart, 150);              // two draws, not one shared
  EXPECT_TRUE(s.h.errors.empty());
}

TEST(Stage, SpinnersTurnAQuarterASecondAtAnyFrameRate) {
  for (int fps : {60, 30, 24}) {
    SCOPED_TRACE(fps);
    Stage s("Stage Props");
    plat::HeadlessRunner runner(*s.h.engine, fps);
    runner.frames(fps);
    plat::Vec3 plus = s.h.obj("Spin Plus")->rotation().rotate({1, 0, 0});
    plat::Vec3 minus = s.h.obj("Spin Minus")->rotation().rotate({1, 0, 0});
    EXPECT_NEAR(plus.x, 0, 1e-4);
    EXPECT_NEAR(plus.y, 1, 1e-4);
    EXPECT_NEAR(minus.y, -1, 1e-4);
  }
}

TEST(Stage, ParticlesComeToTheFrontAndTheHelperLeaves) {
  Stage s("Stage Props");
  s.h.frames(1);
  plat::Object* sparks = s.h.obj("Sparks");
  EXPECT_EQ(sparks->particles->layer, particle::kFrontLayer);
  EXPECT_EQ(sparks->particles->order, 2);
  EXPECT_EQ(sparks->behaviour<particle>(), nullptr);
  s.h.frames(30);
  EXPECT_FALSE(sparks->particles->particles.empty());  // the system itself goes on
}

TEST(Stage, ARiderKeepsItsPlaceAndThenMovesWithTheCamera) {
  Stage s("Stage Props");
  s.h.frames(1);
  plat::Object* rider = s.h.obj("Rider");
  plat::Object* camera = s.h.obj("Main Camera");
  EXPECT_EQ(rider->parent(), camera);
  EXPECT_TRUE(rider->position() == (plat::Vec3{2, 1, 0}));
  camera->setLocalPosition({3, -1, -10});
  EXPECT_TRUE(rider->position() == (plat::Vec3{5, 0, 0}));
}

TEST(Stage, ObjectsAndPlacedCopiesGoTwoSecondsAfterTheyStart) {
  struct Case {
    const char* name;
    bool placed;  // a copy of a template, placed half a second into the scene
  };
  for (const Case& c : {Case{"Brief", false}, Case{"Brief Burst(Clone)", true}}) {
    SCOPED_TRACE(c.name);
    Stage s("Stage Props");
    if (c.placed) {
      s.h.play("wait 0.5");
      s.h.engine->instantiate(plat::TemplateRef{"Brief Burst"}, {1, 1, 0});
    }
    s.h.frames(1);  // its start
    s.h.play("wait 1.95");
    EXPECT_TRUE(s.h.exists(c.name));
    s.h.play("wait 0.05");
    EXPECT_FALSE(s.h.exists(c.name));
  }
}

TEST(Stage, TheFrameRateIsAskedForOnceAndTheLabelCannotBeSeen) {
  Stage s("Stage Props");
  s.h.frames(3);
  EXPECT_EQ(s.services.rates, std::vector<int>{60});
  int labels = 0;
  for (auto& item : s.h.engine->drawList().items) {
    if (item.kind != plat::DrawItem::Kind::Text || !item.text.screenSpace) continue;
    ++labels;
    EXPECT_EQ(item.text.text, "Test");
    EXPECT_TRUE(item.text.color == (plat::Color{0, 0, 0, 0}));
  }
  EXPECT_EQ(labels, 1);
}
