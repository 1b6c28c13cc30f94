// What the window redraws: nothing for an unchanged frame, the old and new place of what moved, and
// the whole canvas when the view itself changed.
#include "platform/backends/sdl/damage.h"

#include <gtest/gtest.h>

namespace {

using plat::DrawItem;
using plat::DrawList;
using plat::sdl::Rect;

// Items at canvas pixels: a quad's first corner is its top left, the second its size.
DrawItem box(float x, float y, float w, float h, std::string picture = "p") {
  DrawItem item;
  item.quad.picture = std::move(picture);
  item.quad.corners = {plat::Vec2{x, y}, plat::Vec2{w, h}, plat::Vec2{}, plat::Vec2{}};
  item.quad.color = {1, 1, 1, 1};
  return item;
}

// Passed to damage() as its way to measure an item. It reads the corners as box() packs them and
// ignores the kind, so an item turned into Text below keeps the same rectangle.
Rect boundsOf(const DrawItem& item) {
  auto& c = item.quad.corners;
  return {int(c[0].x), int(c[0].y), int(c[1].x), int(c[1].y)};
}

// One rectangle alone must hold all of `want`: {90, 90, 70, 70} covers {100, 100, 50, 50} because
// 160 reaches past 150, but two halves side by side do not count.
bool covers(const std::vector<Rect>& rects, Rect want) {
  for (Rect r : rects)
    if (r.x <= want.x && r.y <= want.y && r.x + r.w >= want.x + want.w && r.y + r.h >= want.y + want.h) return true;
  return false;
}

// The tests pick items by index: 1 and 2 are the small boxes, far enough apart that redrawing one
// need not touch the other.
DrawList scene() {
  DrawList list;
  list.items = {box(0, 0, 1280, 720, "bg"), box(100, 100, 50, 50), box(600, 400, 40, 40)};
  return list;
}

TEST(Damage, AnUnchangedFrameDamagesNothing) {
  auto areas = plat::sdl::damage(scene(), scene(), boundsOf);
  // An empty list means nothing to redraw; no value at all means redraw everything, so the two are
  // checked apart.
  ASSERT_TRUE(areas.has_value());
  EXPECT_TRUE(areas->empty());
}

TEST(Damage, WhatMovedIsRedrawnWhereItWasAndWhereItIs) {
  DrawList next = scene();
  // The old place spans x 100..150 and the new one x 130..180, so they overlap; one joined
  // rectangle passes as well as two.
  next.items[1] = box(130, 90, 50, 50);
  auto areas = plat::sdl::damage(scene(), next, boundsOf);
  ASSERT_TRUE(areas.has_value());
  ASSERT_FALSE(areas->empty());
  EXPECT_TRUE(covers(*areas, {100, 100, 50, 50}));
  EXPECT_TRUE(covers(*areas, {130, 90, 50, 50}));
  EXPECT_FALSE(covers(*areas, {600, 400, 40, 40}));  // the still one is left alone
}

TEST(Damage, ChangesOtherThanPlaceCountToo) {
  struct Case {
    const char* what;
    void (*change)(DrawItem&);
  };
  const Case cases[] = {
      {"colour", [](DrawItem& i) { i.quad.color.a = 0.5f; }},
      {"picture", [](DrawItem& i) { i.quad.picture.back() = 'q'; }},
      {"kind", [](DrawItem& i) { i.kind = DrawItem::Kind::Text; }},
  };
  for (const Case& c : cases) {
    DrawList next = scene();
    c.change(next.items[2]);
    auto areas = plat::sdl::damage(scene(), next, boundsOf);
    ASSERT_TRUE(areas.has_value()) << c.what;
    EXPECT_TRUE(covers(*areas, {600, 400, 40, 40})) << c.what;
    EXPECT_FALSE(covers(*areas, {100, 100, 50, 50})) << c.what;
  }
}

TEST(Damage, AnItemThatComesOrGoesIsRedrawnAlone) {
  DrawList more = scene();
  // The insertion pushes the box at (600, 400) from index 2 to 3. Comparing items index by index
  // would report it as changed, which the last check below forbids.
  more.items.insert(more.items.begin() + 2, box(300, 300, 20, 20));
  for (auto [before, after] : {std::pair{scene(), more}, std::pair{more, scene()}}) {
    auto areas = plat::sdl::damage(before, after, boundsOf);
    ASSERT_TRUE(areas.has_value());
    EXPECT_TRUE(covers(*areas, {300, 300, 20, 20}));
    EXPECT_FALSE(covers(*areas, {100, 100, 50, 50}));
    EXPECT_FALSE(covers(*areas, {600, 400, 40, 40}));
  }
}

TEST(Damage, AnotherViewOrMostOfTheCanvasRedrawsAll) {
  DrawList moved = scene(), cleared = scene(), big = scene();
  moved.cameraCenter.x = 1;
  cleared.clear.r = 1;
  // 1200 x 700 is 840,000 of the canvas's 921,600 pixels, about 91%.
  big.items[1] = box(0, 0, 1200, 700);
  for (const DrawList& next : {moved, cleared, big}) EXPECT_FALSE(plat::sdl::damage(scene(), next, boundsOf));
}

}  // namespace
