// The scene utilities, on the real title and small fixtures: the scene-change overlay frame by frame
// and what it records, greyed choice labels, localised labels, the bottom-bar layout, the heroine's
// moves and the music fade.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "SCRIPTS/stage/MoveSprite.h"
#include "SCRIPTS/story/GrayChoices.h"
#include "SCRIPTS/title/TitleMenu.h"
#include "game_harness.h"

namespace plat {
// Readable failures.
void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace plat

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(MARISOT_TEST_DIR) / "fixtures" / "title";
const char* kSeenBefore = "pref volumeCheck 1\npref firstTime 1\npref FirstAttempt 1\npref Volume 1.0\n";

// Degrees that an object has turned about z.
float turn(const plat::Object* o) {
  plat::Vec3 x = o->rotation().rotate({1, 0, 0});
  return std::atan2(x.y, x.x) * 180.0f / 3.14159265f;
}

}  // namespace

TEST(UtilOverlay, FadesInHoldsAndFadesOutOneStepAFrameThenRecordsAndGoes) {
  GameHarness h(kFixtures, MARISOT_CONTENT_DIR);
  h.play(std::string(kSeenBefore) + "frames 1");
  plat::ObjRef overlay = h.engine->instantiate(TitleMenu::classWide(*h.engine).transfer, {});
  ASSERT_TRUE(overlay);
  ASSERT_EQ(overlay->childCount(), 8u);
  std::vector<plat::ObjRef> pieces(overlay->children().begin(), overlay->children().end());
  const long started = h.engine->frameNumber() + 1;

  std::vector<float> alpha;  // one a frame, from the frame in which the overlay starts
  while (alpha.size() < 200) {
    h.frames(1);
    if (!overlay) break;
    EXPECT_EQ(overlay->position().z, -5);
    EXPECT_EQ(overlay->survival, plat::Survival::Always);
    for (auto& p : pieces) ASSERT_EQ(p->sprite->material.a, pieces[0]->sprite->material.a);
    alpha.push_back(pieces[0]->sprite->material.a);
  }

  // 26 frames in, 30 frames (0.5 s) held, 26 frames out, then it records and goes in the next one.
  ASSERT_EQ(alpha.size(), 82u);
  EXPECT_EQ(alpha[0], 0.0f);
  for (int k = 1; k <= 25; ++k) EXPECT_GT(alpha[k], alpha[k - 1]) << k;
  EXPECT_EQ(alpha[25], 1.00000012f);  // 25 single-precision sums of 0.04
  for (int k = 26; k <= 55; ++k) EXPECT_EQ(alpha[k], alpha[25]) << k;
  EXPECT_NEAR(alpha[56], 1.0f, 1e-6);
  for (int k = 57; k <= 81; ++k) EXPECT_LT(alpha[k], alpha[k - 1]) << k;
  EXPECT_EQ(alpha[81], -0x1p-24f);  // a rounding step below 0
  auto recorded = h.traced("pref", {"\"key\":\"Ending0\""});
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(GameHarness::frameOf(recorded[0]), started + 82);
}

TEST(UtilOverlay, RecordsTheLastEndingReachedAtEverySceneChange) {
  GameHarness h(kFixtures, MARISOT_CONTENT_DIR);
  h.play(std::string(kSeenBefore) + "frames 1\ntap Start\nwait 2");
  EXPECT_EQ(h.pref("Ending0"), 1);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(h.prefs.values().count("Ending" + std::to_string(n)), 0u) << n;

  // An ending's card stored its number; each later change records it again.
  h.play("pref UnlockNext 7\nload Title\ntap Start\nwait 2\nload Title\ntap Start\nwait 2");
  EXPECT_EQ(h.traced("pref", {"\"key\":\"Ending7\"", "\"value\":1"}).size(), 2u);
  EXPECT_EQ(h.traced("pref", {"\"key\":\"Ending0\""}).size(), 1u);
}

TEST(UtilOverlay, TwoOverlaysAtOnceFollowTheCameraAndEachRecords) {
  GameHarness h(kFixtures, MARISOT_CONTENT_DIR);
  h.play(std::string(kSeenBefore) + "frames 1\ntap Start\ntap Start\nframes 1");
  EXPECT_EQ(h.countNamed("Transfer(Clone)"), 2);
  h.play("wait 0.6");
  ASSERT_EQ(h.engine->sceneName(), "test Scene");
  h.engine->forEachObject([](plat::Object* o) {
    if (o->name() == "Transfer(Clone)") {
      EXPECT_EQ(o->position(), (plat::Vec3{3, 1, -5}));  // that scene's camera
    }
  });
  h.play("wait 2");
  auto recorded = h.traced("pref", {"\"key\":\"Ending0\""});
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(GameHarness::frameOf(recorded[1]) - GameHarness::frameOf(recorded[0]), 2);
  EXPECT_EQ(h.countNamed("Transfer(Clone)"), 0);
}

TEST(UtilGrayChoices, GreysALabelOnlyWhenEveryChoiceBehindItWasTaken) {
  // In the player's terms: a prologue label stands for the six choices of the arc it opens, a route
  // label for the two choices of the route it leads to, an ending label for itself alone.
  struct Case {
    const char* what;
    int whichOne;
    std::vector<int> taken;  // the "Choice N" keys at 1; every other key is 0
    bool grey;
  };
  const Case cases[] = {
      {"first arc, all six of its choices", 1, {5, 6, 7, 8, 9, 10}, true},
      {"first arc, only the murder route's two", 1, {9, 10}, false},
      {"first arc, only its four endings", 1, {5, 6, 7, 8}, false},
      {"second arc, all six", 2, {11, 12, 13, 14, 15, 16}, true},
      {"third arc, all six", 3, {17, 18, 19, 20, 21, 22}, true},
      {"fourth arc, all six", 4, {23, 24, 25, 26, 27, 28}, true},
      {"fourth arc, the third arc's six", 4, {17, 18, 19, 20, 21, 22}, false},
      {"to the dungeon, both its endings", 9, {7, 8}, true},
      {"to the dungeon, its own key alone", 9, {9}, false},
      {"to the cafe, both its endings", 10, {5, 6}, true},
      {"to the cafe, the dungeon's endings", 10, {7, 8}, false},
      {"to the hospital", 15, {13, 14}, true},
      {"to the music store", 16, {11, 12}, true},
      {"to the stalker's hedge", 17, {19, 20}, true},
      {"to the date", 18, {21, 22}, true},
      {"to childhood", 23, {25, 26}, true},
      {"to the time machine", 24, {27, 28}, true},
      {"to the time machine, childhood's endings", 24, {25, 26}, false},
      {"an ending, taken", 5, {5}, true},
      {"an ending, only its neighbour taken", 5, {6}, false},
      {"the third arc's last ending, taken", 22, {22}, true},
      {"the last ending, taken", 28, {28}, true},
      {"a number of no label, everything taken", 0, {}, false},
      {"a number past the table, everything taken", 29, {}, false},
      {"a negative number, everything taken", -1, {}, false},
  };
  GameHarness h(kFixtures, MARISOT_CONTENT_DIR);
  h.play(std::string(kSeenBefore) + "frames 1");
  auto choice = [&](int n, int v) { h.prefs.setInt("Choice " + std::to_string(n), v); };
  auto shownColour = [&](int whichOne) {
    plat::Object* label = h.engine->instantiate({"Gray Label"}, {});
    label->behaviour<GrayChoices>()->whichOne = whichOne;
    h.frames(1);
    EXPECT_EQ(label->behaviour<GrayChoices>(), nullptr);  // it decides once, then goes
    plat::Color c = label->text->color;
    h.engine->destroy(label);
    return c;
  };
  const plat::Color gray{0.5f, 0.5f, 0.5f, 1}, white{1, 1, 1, 1};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool everything = c.taken.empty();
    for (int n = 1; n <= 28; ++n) choice(n, everything ? 1 : 0);
    for (int n : c.taken) choice(n, 1);
    EXPECT_EQ(shownColour(c.whichOne), c.grey ? gray : white);
    if (!c.grey) continue;
    // One choice behind it still open keeps the label white, whichever choice it is.
    for (int n : c.taken) {
      choice(n, 0);
      EXPECT_EQ(shownColour(c.whichOne), white) << "without Choice " << n;
      choice(n, 1);
    }
  }
}

TEST(UtilDifferentLanguage, LabelsTakeTheStoredLanguageWhenCreated) {
  struct Case {
    const char* label;
    int language;
    const char* text;
    int size;
  };
  const Case cases[] = {
      {"Label Lines", 0, "Two words", 50},     {"Label Lines", 1, "Deux\nmots", 40},
      {"Label Lines", 2, "Dos\npalabras", 50}, {"Label Lines", 3, "Two words", 50},
      {"Label Keep", 1, "Keep me", 50},        {"Label Keep", 2, "Keep me", 50},
  };
  GameHarness h(kFixtures, MARISOT_CONTENT_DIR);
  h.play(std::string(kSeenBefore) + "frames 1");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.language));
    h.prefs.setInt("Language", c.language);
    plat::Object* o = h.engine->instantiate({c.label}, {});
    EXPECT_EQ(o->text->text, c.text);
    EXPECT_EQ(o->text->fontSize, c.size);
    h.engine->destroy(o);
  }
}

TEST(UtilDifferentLanguage, RewinderRelabelsSkipInFrenchAndSpanish) {
  struct Case {
    int language;
    const char* text;
    int size;
    plat::Vec3 local;
  };
  const Case cases[] = {{0, "Skip", 60, {0.25f, 0.15f, -0.1f}},
                        {1, "passer", 70, {-0.687f, 0.209f, -0.9107f}},
                        {2, "saltar", 70, {-0.6f, 0.209f, -0.9107f}}};
  GameHarness h(kFixtures, MARISOT_CONTENT_DIR);
  h.play(std::string(kSeenBefore) + "frames 1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    h.prefs.setInt("Language", c.language);
    h.play("load Layout Bar");
    plat::Object* label = h.obj("Skip Label");
    EXPECT_EQ(label->text->text, c.text);
    EXPECT_EQ(label->text->fontSize, c.size);
    EXPECT_EQ(label->localPosition(), c.local);
  }
}

TEST(UtilLayout, LinesUpTheBottomRowSkippingWhatIsMissingAndPlacesTheRewindButton) {
  GameHarness h(kFixtures, MARISOT_CONTENT_DIR);
  h.play(std::string(kSeenBefore) + "frames 1\nload Layout Bar\nframes 1");  // the scene has no "Names"
  EXPECT_EQ(h.obj("Menu")->position(), (plat::Vec3{0, -4.548794f, 17}));
  EXPECT_EQ(h.obj("Skip")->position(), (plat::Vec3{2.128089f, -4.548794f, 17}));
  EXPECT_EQ(h.obj("bar")->localScale(), (plat::Vec3{1.12125f, 1.25f, 1}));
  EXPECT_EQ(h.obj("Text")->localPosition(), (plat::Vec3{-6.15f, -2.44f, 16}));
  plat::Object* spinner = h.obj("Spinner");
  EXPECT_EQ(spinner->localScale(), (plat::Vec3{0.2917342f, 0.2917342f, 0.2917342f}));
  EXPECT_EQ(spinner->position(), (plat::Vec3{6.29f, -4.44f, 19.29823f}));

  ASSERT_EQ(h.countNamed("Rewind(Clone)"), 1);  // the spinning-only copy places none
  plat::Object* rewind = h.obj("Rewind(Clone)");
  EXPECT_EQ(rewind->position(), (plat::Vec3{-2.128089f, -4.548794f, 17}));
  EXPECT_NE(h.obj("Textrewind"), nullptr);

  // Both copies spin at their own speed: 60 and 30 degrees a second.
  float a = turn(spinner), b = turn(h.obj("Other Spinner"));
  h.frames(30);
  EXPECT_NEAR(turn(spinner) - a, 30, 1e-3);
  EXPECT_NEAR(turn(h.obj("Other Spinner")) - b, 15, 1e-3);
}

TEST(UtilMover, EachMoveGoesToItsOwnMarkAndEndsOnItsOwnCoordinate) {
  struct Case {
    const char* message;
    const char* mark;
    bool vertical;  // the end test looks at y, not x
  };
  const Case cases[] = {
      {"moveOffLeft", "Mark Left Off", false},   {"moveOutLeft", "Mark Left Off", false},
      {"moveOffRight", "Mark Right Off", false}, {"moveRight", "Mark Right", false},
      {"moveLeft", "Mark Left", false},          {"moveCenter", "Mark Center", false},
      {"moveBottom", "Mark Bottom", true},       {"moveCenter2", "Mark Center", true},
  };
  GameHarness h(kFixtures, MARISOT_CONTENT_DIR);
  h.play(std::string(kSeenBefore) + "frames 1\nload Stage Marks\nframes 1");
  plat::Object* her = h.obj("Her");
  auto* mover = her->behaviour<MoveSprite>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const plat::Vec3 mark = h.obj(c.mark)->position();
    // From a point that shares no coordinate with any mark she travels the whole line, one unit a
    // frame, and lands exactly on hers.
    her->setPosition({-20, 20, 0});
    h.engine->sendMessage(her, c.message, 60);
    EXPECT_EQ(mover->speed, 60);
    h.frames(60);
    EXPECT_EQ(mover->movement, 0);
    EXPECT_EQ(her->position(), mark);
    // Sharing only the coordinate that the end test looks at, she stops after one step.
    her->setPosition(c.vertical ? plat::Vec3{mark.x + 5, mark.y, mark.z + 5}
                                : plat::Vec3{mark.x, mark.y + 5, mark.z + 5});
    h.engine->sendMessage(her, c.message, 60);
    EXPECT_EQ(mover->movement, c.vertical ? 2 : 1);
    h.frames(1);
    EXPECT_EQ(mover->movement, 0);
    EXPECT_NEAR((her->position() - mark).length(), std::sqrt(50.0f) - 1, 1e-4);
  }
}

TEST(UtilMusic, FadesInWhilePlayingAndFadesOutWithoutStopping) {
  GameHarness h(kFixtures, MARISOT_CONTENT_DIR);
  h.play(std::string(kSeenBefore) + "frames 1\nload Stage Marks\nframes 1");
  plat::AudioSource& music = *h.obj("Music")->audio;
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(music.volume(), 0);
  h.frames(3 * 21);
  EXPECT_EQ(music.volume(), 1);
  h.engine->sendMessage(h.obj("Music"), "musicFader");
  h.frames(3 * 21 + 3);
  EXPECT_EQ(music.volume(), 0);
  EXPECT_TRUE(music.isPlaying());  // it ends with its scene, not before
}
