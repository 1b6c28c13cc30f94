/*
 * Compares two draw lists and gathers the canvas rectangles where they differ. Each changed item
 * adds its old and new bounds to a list that is clipped to the canvas and kept disjoint by
 * merging. Too many rectangles collapse into one box, and too much area gives up on partial redraw
 * altogether.
 */
#include "platform/backends/sdl/damage.h"

#include <algorithm>

namespace plat::sdl {
namespace {

constexpr int kMaxRects = 8;              // past this, one box round them all
constexpr double kWholeCanvasPart = 0.6;  // damage over this part of the canvas redraws all of it

bool sameColor(plat::Color a, plat::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool sameVec(plat::Vec2 a, plat::Vec2 b) { return a.x == b.x && a.y == b.y; }

// An empty side is ignored; otherwise the default Rect that damage() starts from would stretch the
// box to the canvas origin.
Rect unite(Rect a, Rect b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The comparisons include equality, so rectangles that merely share an edge count as touching and
// get merged.
bool touch(Rect a, Rect b) { return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h; }

Rect clipToCanvas(Rect r) {
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.w, kCanvasWidth), y1 = std::min(r.y + r.h, kCanvasHeight);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void add(std::vector<Rect>& rects, Rect r) {
  r = clipToCanvas(r);
  if (r.empty()) return;
  // Merge with any it touches, again and again, so that the list stays disjoint.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = rects.begin(); it != rects.end(); ++it)
      if (touch(*it, r)) {
        r = unite(*it, r);
        rects.erase(it);
        merged = true;
        // The erase invalidated `it`, and the grown `r` may now reach rectangles already passed,
        // so the scan restarts.
        break;
      }
  }
  rects.push_back(r);
}

}  // namespace

// Compares only the fields of the item's own kind, and floats exactly: the smallest movement
// counts as a change.
bool sameItem(const plat::DrawItem& a, const plat::DrawItem& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == plat::DrawItem::Kind::Quad) {
    if (a.quad.picture != b.quad.picture || !sameColor(a.quad.color, b.quad.color)) return false;
    for (int i = 0; i < 4; ++i)
      if (!sameVec(a.quad.corners[i], b.quad.corners[i])) return false;
    return true;
  }
  const plat::DrawText &s = a.text, &t = b.text;
  return s.text == t.text && sameVec(s.anchor, t.anchor) && s.lineHeight == t.lineHeight &&
         sameColor(s.color, t.color) && s.align == t.align && s.screenSpace == t.screenSpace;
}

std::optional<std::vector<Rect>> damage(const plat::DrawList& before, const plat::DrawList& after,
                                        const ItemBounds& bounds) {
  if (!sameVec(before.cameraCenter, after.cameraCenter) || before.cameraHalfHeight != after.cameraHalfHeight ||
      !sameColor(before.clear, after.clear))
    return std::nullopt;
  std::vector<Rect> rects;
  const auto &old = before.items, &now = after.items;
  if (old.size() == now.size()) {
    for (std::size_t i = 0; i < now.size(); ++i)
      if (!sameItem(old[i], now[i])) {
        // Both places are needed: the old one to wipe the item away, the new one to show it.
        add(rects, bounds(old[i]));
        add(rects, bounds(now[i]));
      }
  } else {
    // Items came or went: what lies between the common start and the common end changed.
    std::size_t head = 0, tail = 0, shorter = std::min(old.size(), now.size());
    while (head < shorter && sameItem(old[head], now[head])) ++head;
    while (tail < shorter - head && sameItem(old[old.size() - 1 - tail], now[now.size() - 1 - tail])) ++tail;
    // From A B C to A X B C, head is 1 and tail 2, so only X is damaged. Capping the tail at
    // `shorter - head` keeps an item from being matched from both ends.
    for (std::size_t i = head; i < old.size() - tail; ++i) add(rects, bounds(old[i]));
    for (std::size_t i = head; i < now.size() - tail; ++i) add(rects, bounds(now[i]));
  }
  if (int(rects.size()) > kMaxRects) {
    Rect all;
    for (Rect r : rects) all = unite(all, r);
    rects = {all};
  }
  double area = 0;
  for (Rect r : rects) area += double(r.w) * r.h;
  // The limit is 0.6 of 921600 pixels, or 552960. Disjoint rectangles mean no pixel is counted
  // twice, and a box made just above is measured too.
  if (area > kWholeCanvasPart * kCanvasWidth * kCanvasHeight) return std::nullopt;
  return rects;
}

}  // namespace plat::sdl
