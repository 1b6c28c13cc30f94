// Pictures are rasterised once and kept for the run: a scene visited again rasterises nothing.
#include <gtest/gtest.h>

#include "game_harness.h"
#include "platform/backends/sdl/window.h"

TEST(Render, ASecondVisitOfASceneRasterisesNothingAgain) {
  GameHarness g;
  g.prefs.setInt("firstTime", 1);
  plat::sdl::OffscreenCanvas canvas(g.content.dir());
  g.play("frames 2");
  canvas.draw(g.engine->drawList());
  std::size_t title = canvas.rasterisedCount();
  EXPECT_GT(title, 5u);

  g.play("load test Scene\nwait 3");
  canvas.draw(g.engine->drawList());
  std::size_t both = canvas.rasterisedCount();
  EXPECT_GT(both, title);

  g.play("tap Menu\ntap menuReturn\nwait 2");
  ASSERT_EQ(g.engine->sceneName(), "Title");
  canvas.draw(g.engine->drawList());
  EXPECT_EQ(canvas.rasterisedCount(), both);
}
