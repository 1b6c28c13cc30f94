// What a player sees of the layout, measured with the font the window draws with: every label on a
// button stays between the button's ornaments, in every language; a panel that carries text hides
// what lies behind it; and the menu screens, the live one among them, keep everything inside the view.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SCRIPTS/stage/rotatetwo.h"
#include "platform/backends/sdl/window.h"
#include "tests/unit/game_harness.h"

namespace {

struct Box {
  float left = 0, right = 0, bottom = 0, top = 0;
  bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
  bool holds(const Box& o) const { return o.left >= left && o.right <= right && o.bottom >= bottom && o.top <= top; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "x " << b.left << ".." << b.right << ", y " << b.bottom << ".." << b.top;
}

// Where a label may go on a picture, as fractions of the picture from its left and top edges: the
// invisible "label-area" box that tools/art draws beside the ornaments, clear of the hearts, dots,
// stars, the tick's well and the rewind arrow. None for a picture that has no such box.
struct FreeArea {
  float left, right, top, bottom;
};

std::optional<FreeArea> labelArea(const std::string& picture) {
  static std::map<std::string, std::optional<FreeArea>> known;
  if (auto it = known.find(picture); it != known.end()) return it->second;
  std::ifstream in(std::string(MARISOT_CONTENT_DIR) + "/art/" + picture + ".svg");
  std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto number = [](const std::string& element, const char* attribute) {
    std::smatch m;
    std::regex_search(element, m, std::regex(std::string(" ") + attribute + "=\"([0-9.]+)"));
    return m.empty() ? 0.0f : std::stof(m[1]);
  };
  std::smatch root, box;
  std::optional<FreeArea> area;
  if (std::regex_search(svg, root, std::regex("<svg [^>]*>")) &&
      std::regex_search(svg, box, std::regex("<rect [^>]*id=\"label-area\"[^>]*>"))) {
    const float w = number(root[0], "width"), h = number(root[0], "height");
    const float x = number(box[0], "x"), y = number(box[0], "y");
    if (w > 0 && h > 0)
      area = FreeArea{x / w, (x + number(box[0], "width")) / w, y / h, (y + number(box[0], "height")) / h};
  }
  return known[picture] = area;
}

// The skip and menu buttons of the story's bottom row set their labels beside an icon, where the
// story stage's relabelling puts them; they have no label area.
const std::set<std::string> kBesideAnIcon = {"button-skip", "button-menu"};

Box worldBox(const plat::Object& o, plat::Vec2 size) {
  Box b{1e9f, -1e9f, 1e9f, -1e9f};
  for (float sx : {-0.5f, 0.5f})
    for (float sy : {-0.5f, 0.5f}) {
      plat::Vec3 w = o.transformPoint({sx * size.x, sy * size.y, 0});
      b.left = std::min(b.left, w.x), b.right = std::max(b.right, w.x);
      b.bottom = std::min(b.bottom, w.y), b.top = std::max(b.top, w.y);
    }
  return b;
}

// A label that touches an ornament reads as running into it: it keeps this much air on either side.
constexpr float kAir = 0.06f;

Box grown(const Box& b, float by) { return {b.left - by, b.right + by, b.bottom - by, b.top + by}; }

Box freeBox(const Box& picture, const FreeArea& a) {
  float w = picture.right - picture.left, h = picture.top - picture.bottom;
  return {picture.left + a.left * w + kAir, picture.left + a.right * w - kAir, picture.top - a.bottom * h,
          picture.top - a.top * h};
}

const char* const kLanguages[] = {"English", "French", "Spanish"};

// The real game with a canvas beside it that measures text as the window sets it.
class Layout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    canvas_ = new plat::sdl::OffscreenCanvas(MARISOT_CONTENT_DIR);
  }
  static void TearDownTestSuite() {
    delete canvas_;
    canvas_ = nullptr;
  }

  // Opens `scene` in `language` with every ending seen and "supported" at `supported`, so that each
  // label shows its text; then places `overlay`, if any.
  void open(GameHarness& g, int language, const std::string& scene, int supported, const std::string& overlay = {}) {
    std::ostringstream s;
    s << "pref Language " << language << "\npref firstTime 1\npref supported " << supported << "\n";
    for (int k = 1; k <= 16; ++k) s << "pref Ending" << k << " 1\n";
    s << "load " << scene << "\nframes 3\n";
    g.play(s.str());
    if (!overlay.empty()) {
      g.engine->instantiate(plat::TemplateRef{overlay}, {});
      g.frames(2);
    }
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
  }

  // The world box of a text label as the canvas draws it.
  static Box textBox(plat::Engine& e, const plat::Object& o) {
    const plat::TextLabel& t = *o.text;
    plat::Object* cam = e.mainCamera();
    const float pixelsPerUnit = (plat::kCanvasHeight / 2.0f) / (cam ? cam->camera->size : 5.0f);
    const float lineHeight = t.fontSize * t.scale * o.lossyScale().y;
    plat::Vec2 px = canvas_->textExtent(t.text, lineHeight * pixelsPerUnit);
    float w = px.x / pixelsPerUnit, h = px.y / pixelsPerUnit;
    plat::Vec3 p = o.position();
    float left = t.align == plat::TextAlign::Center ? p.x - w / 2 : t.align == plat::TextAlign::Right ? p.x - w : p.x;
    return {left, left + w, p.y - h, p.y};
  }

  static plat::sdl::OffscreenCanvas* canvas_;
};
plat::sdl::OffscreenCanvas* Layout::canvas_ = nullptr;

bool shown(const plat::Object& o) { return o.activeInHierarchy() && !o.destroyed(); }

struct Screen {
  std::string scene;
  int supported;
  std::string overlay;  // a template placed over the screen, or empty
};

TEST_F(Layout, EveryButtonLabelFitsBetweenItsOrnamentsInEveryLanguage) {
  std::vector<Screen> screens = {{"Title", 0, ""},   {"Credits", 0, ""},       {"Credits", 1, ""},
                                 {"Endings", 0, ""}, {"Outfits", 0, ""},       {"Secret Options", 0, ""},
                                 {"test", 0, ""},    {"Secret Options", 1, ""}};
  // Every template over a story scene: the choice panels, the in-scene menu, the support panels.
  const std::vector<std::string> templates = GameHarness().content.templateNames();
  for (const std::string& t : templates) screens.push_back({"Scene - Murder Route", 0, t});
  int measured = 0;
  for (const Screen& screen : screens)
    for (int language = 0; language < 3; ++language) {
      GameHarness g;
      open(g, language, screen.scene, screen.supported, screen.overlay);
      g.engine->forEachObject([&](plat::Object* o) {
        plat::Object* button = o->parent();
        if (!o->text || o->text->text.empty() || !shown(*o) || !button || !button->sprite) return;
        const std::string& picture = button->sprite->picture;
        const std::optional<FreeArea> area = labelArea(picture);
        if (!area) {
          // A new kind of button says where its label goes, or it would go unmeasured.
          if (picture.find("button") != std::string::npos && !kBesideAnIcon.count(picture))
            ADD_FAILURE() << "\"" << o->text->text << "\" on " << picture << ", which has no label area";
          return;
        }
        ++measured;
        const Box label = textBox(*g.engine, *o);
        const Box free = freeBox(worldBox(*button, g.engine->drawnSize(*button->sprite)), *area);
        SCOPED_TRACE(screen.scene + " " + screen.overlay + ", " + kLanguages[language] + ": \"" + o->text->text +
                     "\" on " + button->name());
        EXPECT_TRUE(free.holds(label)) << "label " << label << ", free " << free;
        // A tick, a lock or a heart on the same button is an ornament too.
        for (plat::Object* sibling : button->children()) {
          if (sibling == o || !sibling->sprite || !shown(*sibling)) continue;
          EXPECT_FALSE(label.overlaps(grown(worldBox(*sibling, g.engine->drawnSize(*sibling->sprite)), kAir)))
              << "label " << label << " runs into " << sibling->name();
        }
      });
    }
  // Every screen in every language: the jukeboxes, the gallery and the buttons all counted.
  EXPECT_GT(measured, 450);
}

// The picture's own alpha at its centre, as SDL_image rasterises it.
int centreAlpha(const std::string& picture) {
  SDL_Surface* loaded = IMG_Load((std::string(MARISOT_CONTENT_DIR) + "/art/" + picture + ".svg").c_str());
  if (!loaded) return -1;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  auto* p = static_cast<const Uint8*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4;
  int alpha = p[3];
  SDL_FreeSurface(rgba);
  return alpha;
}

TEST_F(Layout, PanelsThatCarryTextHideWhatIsBehindThem) {
  const Screen screens[] = {{"Credits", 0, "Support Panel"},
                            {"Secret Options", 0, "Secret Support Panel"},
                            {"Title", 0, "Languages"},
                            {"Scene - Murder Route", 0, "In Scene Menu"}};
  for (const Screen& screen : screens) {
    GameHarness g;
    open(g, 0, screen.scene, screen.supported, screen.overlay);
    plat::Object* panel = g.engine->findAny(screen.overlay + "(Clone)");
    ASSERT_NE(panel, nullptr) << screen.overlay;
    int panels = 0;
    g.engine->forEachObject([&](plat::Object* o) {
      if (!o->sprite || !shown(*o) || !labelArea(o->sprite->picture)) return;
      if (o->sprite->picture.find("panel") == std::string::npos) return;
      bool carriesText = false;
      for (plat::Object* c : o->children()) carriesText |= c->text && !c->text->text.empty();
      if (!carriesText) return;
      ++panels;
      SCOPED_TRACE(screen.scene + ": " + o->name());
      float alpha = o->sprite->color.a * o->sprite->material.a * float(centreAlpha(o->sprite->picture)) / 255;
      EXPECT_GE(alpha, 0.97f);
    });
    EXPECT_GE(panels, 1) << screen.overlay;
  }
}

TEST_F(Layout, NothingOnTheMenuScreensIsCutByTheViewsEdge) {
  for (const char* scene : {"Title", "Credits", "Endings", "Outfits", "Secret Options", "test"})
    for (int language = 0; language < 3; ++language) {
      GameHarness g;
      open(g, language, scene, 1);
      plat::Object* cam = g.engine->mainCamera();
      ASSERT_NE(cam, nullptr);
      const float halfHeight = cam->camera->size;
      const float halfWidth = halfHeight * plat::kCanvasWidth / plat::kCanvasHeight;
      const Box view{cam->position().x - halfWidth, cam->position().x + halfWidth, cam->position().y - halfHeight,
                     cam->position().y + halfHeight};
      int checked = 0;
      g.engine->forEachObject([&](plat::Object* o) {
        if (!shown(*o)) return;
        // The background fills the view and the live heroine stands in it from below: both meet the edge.
        if (o->name() == "Background") return;
        for (plat::Object* up = o->parent(); up; up = up->parent())
          if (up->name() == "Marisot" && std::string(scene) == "test") return;
        SCOPED_TRACE(std::string(scene) + ", " + kLanguages[language] + ": " + o->name());
        if (o->sprite) {
          plat::Vec2 size = g.engine->drawnSize(*o->sprite);
          Box drawn = worldBox(*o, size);
          if (o->behaviour<rotatetwo>()) {
            // A spinning sprite sweeps the circle round its corners.
            float r = std::hypot(size.x, size.y) / 2;
            plat::Vec3 p = o->position();
            drawn = {p.x - r, p.x + r, p.y - r, p.y + r};
          }
          EXPECT_TRUE(view.holds(drawn)) << drawn << ", view " << view;
          ++checked;
        }
        if (o->text && !o->text->text.empty()) {
          EXPECT_TRUE(view.holds(textBox(*g.engine, *o))) << "\"" << o->text->text << "\", view " << view;
          ++checked;
        }
      });
      EXPECT_GT(checked, 8);
    }
}

}  // namespace
