#pragma once
// What the camera sees: the projection between the canvas and the world, the pick under a point and
// the draw list of a frame, immediate-mode labels included.
#include <vector>

#include "platform/backend.h"
#include "platform/math.h"

namespace plat {

class Content;
class SceneTree;
class Object;
struct SpriteRenderer;

class View {
 public:
  View(const SceneTree& tree, Content& content) : tree_(tree), content_(content) {}

  Object* mainCamera() const;
  Vec3 screenToWorld(Vec2 canvas) const;
  Vec2 worldToScreen(Vec3 world) const;
  // The collider under a world point; where colliders overlap, the one drawn on top.
  Object* pick(Vec3 world) const;
  // The world size a sprite is drawn at: its size, scaled to its picture's own size when the picture
  // was changed after the size was given.
  Vec2 drawnSize(const SpriteRenderer& s) const;
  DrawList drawList() const;
  // The same list written over `into`, whose items' storage is reused: a frame that shows what the
  // last one showed allocates nothing.
  void drawList(DrawList& into) const;

  // Immediate-mode labels: collected by each frame's drawing calls, drawn over the scene.
  void clearLabels() {
    labels_.clear();
    labelColor_ = {};
  }
  void label(float x, float y, float w, float h, const std::string& text);
  void setLabelColor(Color c) { labelColor_ = c; }

 private:
  // Back to front: sorting layer, order in layer, the farther first, then tree order.
  struct SortKey {
    int layer, order;
    float z;
    std::size_t seq;
    bool operator<(const SortKey& o) const;
  };
  static SortKey keyOf(const Object* o, std::size_t seq);
  struct Placed {
    SortKey key;
    std::size_t item;  // where it was written, in tree order
  };

  const SceneTree& tree_;
  Content& content_;
  std::vector<DrawText> labels_;
  Color labelColor_;
  mutable std::vector<Placed> placed_;  // kept between frames for its storage
};

}  // namespace plat
