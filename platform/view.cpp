#include "platform/view.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/content.h"
#include "platform/scene_tree.h"

namespace plat {

Object* View::mainCamera() const {
  Object* found = nullptr;
  tree_.forEach([&](Object* o) {
    if (!found && o->camera && o->camera->main && o->activeInHierarchy()) found = o;
  });
  return found;
}

void View::label(float x, float y, float w, float h, const std::string& text) {
  DrawText t;
  t.text = text;
  t.color = labelColor_;
  t.anchor = {x, y};
  t.lineHeight = std::min(h, 24.0f);
  (void)w;
  t.screenSpace = true;
  labels_.push_back(t);
}

Vec3 View::screenToWorld(Vec2 p) const {
  Object* cam = mainCamera();
  Vec3 c = cam ? cam->position() : Vec3{};
  float hh = cam ? cam->camera->size : 5.0f;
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

namespace {

struct SortKey {
  int layer, order;
  float z;
  std::size_t seq;
  bool operator<(const SortKey& o) const {
    if (layer != o.layer) return layer < o.layer;
    if (order != o.order) return order < o.order;
    if (z != o.z) return z > o.z;  // farther first
    return seq < o.seq;
  }
};

SortKey keyOf(const Object* o, std::size_t seq) {
  int layer = 0, order = 0;
  if (o->sprite) {
    layer = o->sprite->layer;
    order = o->sprite->order;
  } else if (o->text) {
    layer = o->text->layer;
    order = o->text->order;
  }
  return {layer, order, o->position().z, seq};
}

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
  return {s.size.x * now.x / was.x, s.size.y * now.y / was.y};
}

Object* View::pick(Vec3 world) const {
  Object* best = nullptr;
  SortKey bestKey{};
  std::size_t seq = 0;
  tree_.forEach([&](Object* o) {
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
  Object* cam = mainCamera();
  if (cam) {
    Vec3 p = cam->position();
    list.cameraCenter = {p.x, p.y};
    list.cameraHalfHeight = cam->camera->size;
    list.clear = cam->camera->background;
  }
  std::vector<std::pair<SortKey, DrawItem>> items;
  std::size_t seq = 0;
  // Whatever lies nearer than the camera (smaller z) is behind it and out of sight.
  const float nearest = cam ? cam->position().z : -std::numeric_limits<float>::infinity();
  tree_.forEach([&](Object* o) {
    ++seq;
    if (o->destroyed() || !o->activeInHierarchy()) return;
    const bool behind = o->position().z < nearest;
    if (o->sprite && o->sprite->enabled && !behind) {
      DrawItem it;
      it.kind = DrawItem::Kind::Quad;
      it.quad.picture = o->sprite->picture;
      it.quad.corners = quadOf(o, drawnSize(*o->sprite), {});
      it.quad.color = o->sprite->color * o->sprite->material;
      items.push_back({keyOf(o, seq), std::move(it)});
    }
    if (o->text && !o->text->text.empty() && !behind) {
      DrawItem it;
      it.kind = DrawItem::Kind::Text;
      Vec3 p = o->position();
      it.text.text = o->text->text;
      it.text.anchor = {p.x, p.y};
      it.text.lineHeight = o->text->fontSize * o->text->scale * o->lossyScale().y;
      it.text.color = o->text->color;
      it.text.align = o->text->align;
      SortKey k{o->text->layer, o->text->order, p.z, seq};
      items.push_back({k, std::move(it)});
    }
    if (o->particles) {
      auto& pe = *o->particles;
      for (auto& p : pe.particles) {
        if (p.position.z < nearest) continue;
        DrawItem it;
        float h = pe.size / 2;
        it.quad.picture = pe.picture;
        it.quad.corners = {Vec2{p.position.x - h, p.position.y - h}, Vec2{p.position.x + h, p.position.y - h},
                           Vec2{p.position.x + h, p.position.y + h}, Vec2{p.position.x - h, p.position.y + h}};
        Color c = p.color;
        float left = 1 - p.age / pe.lifetime;
        if (left < 0.3f) c.a *= left / 0.3f;
        it.quad.color = c;
        items.push_back({SortKey{pe.layer, pe.order, p.position.z, seq}, std::move(it)});
      }
    }
  });
  std::stable_sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [k, it] : items) list.items.push_back(std::move(it));
  for (auto& g : labels_) {
    DrawItem it;
    it.kind = DrawItem::Kind::Text;
    it.text = g;
    list.items.push_back(std::move(it));
  }
  return list;
}

}  // namespace plat
