/*
 * Turns the scene tree into what a frame shows, and maps points between canvas and world through
 * the main camera. drawList walks the tree, writes an item with a sort key for each visible
 * sprite, text and particle, sorts the keys, moves the items into that order and appends the
 * labels. pick walks the same tree and numbers objects the same way, so where colliders overlap it
 * takes the one that sorts last. Item and key storage is carried over between calls, so code that
 * fills an item must set or reset all of its fields.
 */
#include "platform/view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/content.h"
#include "platform/scene_tree.h"

namespace plat {

Object* View::mainCamera() const {
  return tree_.findFirst([](Object* o) { return o->camera && o->camera->main && o->activeInHierarchy(); });
}

void View::label(float x, float y, float w, float h, const std::string& text) {
  DrawText t;
  t.text = text;
  // The colour is fixed at the time of the call; a later setLabelColor changes only the labels
  // that follow.
  t.color = labelColor_;
  t.anchor = {x, y};
  t.lineHeight = std::min(h, 24.0f);
  (void)w;
  t.screenSpace = true;
  labels_.push_back(t);
}

Vec3 View::screenToWorld(Vec2 p) const {
  Object* cam = mainCamera();
  // Without an active main camera the view is centred on the origin with a half height of 5.
  // worldToScreen falls back to the same values, so the two stay inverse.
  Vec3 c = cam ? cam->position() : Vec3{};
  float hh = cam ? cam->camera->size : 5.0f;
  // World units per canvas unit. Canvas y grows downward and world y upward, hence the minus
  // below: p.y = 0 gives c.y + hh, the top edge of the view.
  float k = hh / (kCanvasHeight / 2.0f);
  return {c.x + (p.x - kCanvasWidth / 2.0f) * k, c.y - (p.y - kCanvasHeight / 2.0f) * k, 0};
}

Vec2 View::worldToScreen(Vec3 w) const {
  Object* cam = mainCamera();
  Vec3 c = cam ? cam->position() : Vec3{};
  float hh = cam ? cam->camera->size : 5.0f;
  float k = (kCanvasHeight / 2.0f) / hh;
  return {kCanvasWidth / 2.0f + (w.x - c.x) * k, kCanvasHeight / 2.0f - (w.y - c.y) * k};
}

bool View::SortKey::operator<(const SortKey& o) const {
  if (layer != o.layer) return layer < o.layer;
  if (order != o.order) return order < o.order;
  // Farther first. A depth that is not a number sorts as the farthest, so that the order stays one.
  float a = std::isnan(z) ? std::numeric_limits<float>::infinity() : z;
  float b = std::isnan(o.z) ? std::numeric_limits<float>::infinity() : o.z;
  // With a raw NaN this test would be true and a > b false both ways round, making that key
  // equivalent to keys that differ among themselves; std::sort needs a consistent order.
  if (a != b) return a > b;
  return seq < o.seq;
}

View::SortKey View::keyOf(const Object* o, std::size_t seq) {
  int layer = 0, order = 0;
  // An object with both a sprite and a text is ranked by its sprite; one with neither gets layer
  // 0, order 0.
  if (o->sprite) {
    layer = o->sprite->layer;
    order = o->sprite->order;
  } else if (o->text) {
    layer = o->text->layer;
    order = o->text->order;
  }
  return {layer, order, o->position().z, seq};
}

namespace {

// The point must lie on the same side of each edge, so either winding works but the quad has to be
// convex. For the unit square, (0.5, 0.5) gives 0.5 at all four edges and is inside; (2, 0.5)
// gives 0.5 at the first edge and -1 at the second, and is outside. An edge whose line runs
// through the point has no say, so the border counts as inside.
bool inside(const std::array<Vec2, 4>& q, float x, float y) {
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    Vec2 a = q[i], b = q[(i + 1) % 4];
    float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
    if (s == 0) continue;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return sign != 0;  // a quad shrunk to a point holds nothing
}

std::array<Vec2, 4> quadOf(const Object* o, Vec2 size, Vec2 offset) { return o->worldQuad(size, offset); }

}  // namespace

Vec2 View::drawnSize(const SpriteRenderer& s) const {
  if (s.picture == s.sizedFor || s.picture.empty() || s.sizedFor.empty()) return s.size;
  Vec2 was = content_.pictureSize(s.sizedFor), now = content_.pictureSize(s.picture);
  // A size of 2x2 given for a 32x32 picture becomes 4x2 once the picture is a 64x32 one.
  return {s.size.x * now.x / was.x, s.size.y * now.y / was.y};
}

Object* View::pick(Vec3 world) const {
  Object* best = nullptr;
  SortKey bestKey{};
  std::size_t seq = 0;
  tree_.forEach([&](Object* o) {
    // Counted before any object is skipped, as in drawList, so that ties between equal layers,
    // orders and depths are broken alike in both.
    ++seq;
    if (!o->collider || !o->collider->enabled || o->destroyed() || !o->activeInHierarchy()) return;
    if (!inside(quadOf(o, o->collider->size, o->collider->offset), world.x, world.y)) return;
    SortKey k = keyOf(o, seq);
    if (!best || bestKey < k) {
      best = o;
      bestKey = k;
    }
  });
  return best;
}

DrawList View::drawList() const {
  DrawList list;
  drawList(list);
  return list;
}

namespace {

// The next item of a list being written over: an item left from the last list, or a new one.
DrawItem& nextItem(std::vector<DrawItem>& items, std::size_t& used) {
  // The reference holds only until the next call, which may grow the vector; fill the item before
  // asking for another.
  if (used == items.size()) items.emplace_back();
  return items[used++];
}

// Items are assigned field by field, so that their strings keep their storage; the part of the other
// kind is reset to what a new item holds.
void resetText(DrawText& t) {
  t.text.clear();
  t.anchor = {};
  t.lineHeight = DrawText{}.lineHeight;
  t.color = {};
  t.align = TextAlign::Left;
  t.screenSpace = false;
}

void resetQuad(DrawQuad& q) {
  q.picture.clear();
  q.corners = {};
  q.color = {};
}

void setQuad(DrawItem& it, const std::string& picture, const std::array<Vec2, 4>& corners, Color color) {
  it.kind = DrawItem::Kind::Quad;
  it.quad.picture = picture;
  it.quad.corners = corners;
  it.quad.color = color;
  resetText(it.text);
}

// The text part comes back with its old contents, so the caller must assign each of its six
// fields.
DrawText& setText(DrawItem& it) {
  it.kind = DrawItem::Kind::Text;
  resetQuad(it.quad);
  return it.text;
}

}  // namespace

void View::drawList(DrawList& list) const {
  list.cameraCenter = {};
  list.cameraHalfHeight = DrawList{}.cameraHalfHeight;
  list.clear = DrawList{}.clear;
  Object* cam = mainCamera();
  if (cam) {
    Vec3 p = cam->position();
    list.cameraCenter = {p.x, p.y};
    list.cameraHalfHeight = cam->camera->size;
    list.clear = cam->camera->background;
  }
  auto& items = list.items;
  std::size_t used = 0;
  placed_.clear();
  auto place = [&](const SortKey& k) -> DrawItem& {
    // Noted before nextItem advances `used`, so it is the index of the item about to be written.
    // The indices run from 0 without gaps, which the reordering below relies on.
    placed_.push_back({k, used});
    return nextItem(items, used);
  };
  std::size_t seq = 0;
  // Whatever lies nearer than the camera (smaller z) is behind it and out of sight.
  const float nearest = cam ? cam->position().z : -std::numeric_limits<float>::infinity();
  tree_.forEach([&](Object* o) {
    ++seq;
    if (o->destroyed() || !o->activeInHierarchy()) return;
    const bool behind = o->position().z < nearest;
    if (o->sprite && o->sprite->enabled && !behind)
      setQuad(place(keyOf(o, seq)), o->sprite->picture, quadOf(o, drawnSize(*o->sprite), {}),
              o->sprite->color * o->sprite->material);
    if (o->text && !o->text->text.empty() && !behind) {
      Vec3 p = o->position();
      DrawText& t = setText(place({o->text->layer, o->text->order, p.z, seq}));
      t.text = o->text->text;
      t.anchor = {p.x, p.y};
      t.lineHeight = o->text->fontSize * o->text->scale * o->lossyScale().y;
      t.color = o->text->color;
      t.align = o->text->align;
      t.screenSpace = false;
    }
    if (o->particles) {
      auto& pe = *o->particles;
      for (auto& p : pe.particles) {
        // Each particle is tested by its own depth, so an emitter behind the camera can still show
        // particles in front of it.
        if (p.position.z < nearest) continue;
        float h = pe.size / 2;
        Color c = p.color;
        float left = 1 - p.age / pe.lifetime;
        // Fades out over the last 30% of the life: with lifetime 2 and age 1.7, left is 0.15 and
        // alpha is halved.
        if (left < 0.3f) c.a *= left / 0.3f;
        setQuad(place({pe.layer, pe.order, p.position.z, seq}), pe.picture,
                {Vec2{p.position.x - h, p.position.y - h}, Vec2{p.position.x + h, p.position.y - h},
                 Vec2{p.position.x + h, p.position.y + h}, Vec2{p.position.x - h, p.position.y + h}},
                c);
      }
    }
  });
  // Sorted by key, then by where each was written: the order a stable sort gives, without its buffer.
  std::sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) {
    if (a.key < b.key) return true;
    if (b.key < a.key) return false;
    // Decides between items of one object whose keys are equal: its sprite goes under its text,
    // and its particles keep their order in the list.
    return a.item < b.item;
  });
  // Moved into that order along each cycle of the permutation: no item is copied.
  for (std::size_t i = 0; i < placed_.size(); ++i) {
    if (placed_[i].item == i) continue;
    // placed_[n].item names the item that belongs at n. With 2, 0, 1, item 0 is held, 2 moves to
    // place 0, 1 to place 2, and the held one to place 1.
    DrawItem held = std::move(items[i]);
    std::size_t at = i;
    for (;;) {
      std::size_t from = placed_[at].item;
      // Marks the place as settled, so the outer loop skips it when it gets there.
      placed_[at].item = at;
      if (from == i) {
        items[at] = std::move(held);
        break;
      }
      items[at] = std::move(items[from]);
      at = from;
    }
  }
  // Appended after the sort, so labels lie over the whole scene in the order of their calls.
  for (auto& g : labels_) {
    DrawText& t = setText(nextItem(items, used));
    t.text = g.text;
    t.anchor = g.anchor;
    t.lineHeight = g.lineHeight;
    t.color = g.color;
    t.align = g.align;
    t.screenSpace = g.screenSpace;
  }
  // Drops the items left over from a longer previous list.
  items.resize(used);
}

}  // namespace plat
