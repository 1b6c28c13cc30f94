#pragma once
// What changed between the picture on screen and the next one: the window redraws only that, and an
// unchanged frame presents nothing. Plain data, so that it is tested without a display.
#include <functional>
#include <optional>
#include <vector>

#include "platform/backend.h"

namespace plat::sdl {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const Rect&) const = default;
};

bool sameItem(const plat::DrawItem& a, const plat::DrawItem& b);

// Where an item lands on the canvas, in pixels; the lists compared share their camera.
using ItemBounds = std::function<Rect(const plat::DrawItem&)>;

// The canvas rectangles to redraw so that `before` on screen becomes `after`: none when nothing
// changed, nullopt when the whole canvas must be redrawn (another camera or clear colour, or damage
// spread over most of it).
std::optional<std::vector<Rect>> damage(const plat::DrawList& before, const plat::DrawList& after,
                                        const ItemBounds& bounds);

}  // namespace plat::sdl
