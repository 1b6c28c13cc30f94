// What a story scene's classes point into can go away mid-scene: each object they hold is destroyed
// and the scene is played on to its end. Run under the sanitizers, any read of a freed component fails.
// And a story scene started without the title still places the title's overlays.
#include <gtest/gtest.h>

#include "game_harness.h"
#include "platform/component_ref.h"

namespace {

struct Victim {
  const char* scene;
  const char* object;
};

// The prologue (its intro card holds the heroine's picture too) and the garden, whose background
// transition swaps the background's picture.
const Victim kVictims[] = {
    {"test Scene", "Names"},
    {"test Scene", "Spot 1"},
    {"test Scene", "bar"},
    {"test Scene", "Music"},
    {"test Scene", "Marker"},
    {"test Scene", "Background"},
    {"Scene - Hospital Route", "Names"},
    {"Scene - Hospital Route", "Background"},
    {"Scene - Hospital Route", "Spot 1"},
    {"Scene - Hospital Route", "Music"},
};

class ObjectPointedIntoGone : public ::testing::TestWithParam<Victim> {};

TEST_P(ObjectPointedIntoGone, TheScenePlaysOnToItsExit) {
  const Victim v = GetParam();
  GameHarness g;
  g.prefs.setInt("Language", 0);
  g.play(std::string("load ") + v.scene + "\nwait 1");
  ASSERT_EQ(g.engine->sceneName(), v.scene);
  ASSERT_NE(g.obj(v.object), nullptr);
  g.engine->destroy(g.obj(v.object));
  g.frames(1);
  ASSERT_EQ(g.obj(v.object), nullptr);

  for (int k = 0; k < 3000 && g.engine->sceneName() == v.scene; ++k) {
    ScenePlayer* p = g.player();
    if (p && p->choiceWait && p->ready && p->whichChoice == 0 && p->insObj.alive() && g.exists("Choice 1"))
      g.play("tap Choice 1");
    else if (p && g.exists("Scene") && !g.exists("marisot intro bg"))
      g.play("tap Scene");
    else
      g.frames(1);
  }
  EXPECT_NE(g.engine->sceneName(), v.scene) << "stuck after " << v.object << " went";
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Story, ObjectPointedIntoGone, ::testing::ValuesIn(kVictims), [](const auto& info) {
  std::string n = std::string(info.param.scene) + "_" + info.param.object;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

TEST(ComponentRef, ReadsNullOnceItsObjectOrComponentIsGone) {
  GameHarness g;
  g.frames(1);
  plat::Object* o = g.engine->create("Holder");
  o->text.emplace();
  plat::ComponentRef<plat::TextLabel> label = o;
  plat::ComponentRef<plat::SpriteRenderer> sprite = o;
  EXPECT_EQ(label.get(), &*o->text);
  EXPECT_EQ(sprite.get(), nullptr);  // it has none
  o->text.reset();
  EXPECT_EQ(label.get(), nullptr);
  o->text.emplace();
  EXPECT_EQ(label.get(), &*o->text);
  g.engine->destroy(o);
  g.frames(1);
  EXPECT_EQ(label.get(), nullptr);
}

TEST(Overlays, AStorySceneStartedWithoutTheTitlePlacesThem) {
  GameHarness g(MARISOT_CONTENT_DIR, {}, {}, "Scene - Hospital Route");
  g.play("wait 1");
  ASSERT_EQ(g.engine->sceneName(), "Scene - Hospital Route");
  EXPECT_EQ(g.countNamed("Rewind(Clone)"), 1);
  g.play("tap Menu");
  EXPECT_EQ(g.countNamed("In Scene Menu(Clone)"), 1);
  g.play("tap menuReturn");
  EXPECT_EQ(g.countNamed("Transfer(Clone)"), 1);
  g.play("wait 1");
  EXPECT_EQ(g.engine->sceneName(), "Title");
  EXPECT_TRUE(g.errors.empty());
}

}  // namespace
