// Headless screenshots, read back pixel by pixel: where things land, how they blend and stack, how
// text is set, and that pictures are rasterised once per size for the whole run.
#include "platform/backends/sdl/painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/window.h"

namespace fs = std::filesystem;
using plat::Color;
using plat::DrawItem;
using plat::DrawList;
using plat::TextAlign;
using plat::Vec2;

namespace {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// A decoded PNG with its pixels as RGBA bytes.
class Image {
 public:
  explicit Image(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return;
    surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  ~Image() { SDL_FreeSurface(surface_); }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Rgba at(int x, int y) const {
    auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // The box of the pixels darker than mid grey; empty (right < left) when there is none.
  SDL_Rect darkBox() const {
    int left = width(), top = height(), right = -1, bottom = -1;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (at(x, y).r < 128) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return {left, top, right - left + 1, bottom - top + 1};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

void expectNear(Rgba got, Rgba want, int tolerance, const char* what) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

DrawItem quad(float x0, float y0, float x1, float y1, Color color, std::string picture = "") {
  DrawItem item;
  item.kind = DrawItem::Kind::Quad;
  item.quad.picture = std::move(picture);
  item.quad.corners = {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}};
  item.quad.color = color;
  return item;
}

DrawItem text(std::string s, Vec2 anchor, float lineHeight, TextAlign align, bool screenSpace = false) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text.text = std::move(s);
  item.text.anchor = anchor;
  item.text.lineHeight = lineHeight;
  item.text.color = {0, 0, 0, 1};
  item.text.align = align;
  item.text.screenSpace = screenSpace;
  return item;
}

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("marisot-sdl-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "art");
    // A white square and a white bar twice as wide as high, at 100 px to the unit.
    std::ofstream(dir_ / "art" / "white.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 10 10">)"
        << R"(<rect x="0" y="0" width="10" height="10" fill="#ffffff"/></svg>)";
    std::ofstream(dir_ / "art" / "bar.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">)"
                                            << R"(<rect width="200" height="100" fill="#ffffff"/></svg>)";
  }
  void TearDown() override { fs::remove_all(dir_); }

  Image shoot(const DrawList& list) {
    std::string error;
    fs::path png = dir_ / "shot.png";
    plat::sdl::Screenshots shots(dir_);
    EXPECT_TRUE(shots.write(list, png, &error)) << error;
    return Image(png);
  }

  // A white canvas with one black label.
  Image shootText(const std::string& s, Vec2 anchor, float lineHeight, TextAlign align, bool screenSpace) {
    DrawList list;
    list.clear = {1, 1, 1, 1};
    list.items.push_back(text(s, anchor, lineHeight, align, screenSpace));
    return shoot(list);
  }

  fs::path dir_;
};

TEST_F(Screenshot, QuadsLandWhereTheCameraLooksAndStackBackToFront) {
  DrawList list;
  list.cameraCenter = {2, 0};
  list.cameraHalfHeight = 5;  // 72 canvas px to the unit
  list.clear = {1, 1, 1, 1};
  list.items = {
      quad(-1, 0, 1, 2, {1, 0, 0, 1}),                // canvas x 424..568, y 216..360
      quad(0, 0, 1, 2, {0, 1, 0, 1}),                 // later, so over the red's right half
      quad(-1, 1, 0, 2, {0, 0, 1, 0.5f}),             // half see-through over the red's top left
      quad(3, 0, 4, 1, {1, 0.5f, 0, 1}, "white"),     // a picture tinted orange
      quad(5, 0, 6, 1, {1, 1, 1, 1}, "no such art"),  // a missing picture shows magenta
  };
  Image img = shoot(list);
  ASSERT_TRUE(img.ok());
  ASSERT_EQ(img.width(), 1280);
  ASSERT_EQ(img.height(), 720);

  expectNear(img.at(460, 330), {255, 0, 0}, 2, "red quad");
  expectNear(img.at(530, 300), {0, 255, 0}, 2, "green drawn over red");
  expectNear(img.at(460, 250), {128, 0, 128}, 4, "blue blended over red");
  expectNear(img.at(748, 324), {255, 128, 0}, 3, "tinted picture");
  expectNear(img.at(892, 324), {255, 0, 255}, 2, "missing picture");
  // Outside the quads: below y = 0 (the world's y is up) and right of x = 1.
  expectNear(img.at(460, 380), {255, 255, 255}, 0, "below the quads");
  expectNear(img.at(600, 300), {255, 255, 255}, 0, "right of the quads");
}

TEST_F(Screenshot, TextHangsFromItsAnchorByAlign) {
  struct Case {
    TextAlign align;
    double side;  // which point of the text's width sits on the anchor: 0 left, 0.5 centre, 1 right
  };
  // Anchor at the canvas centre (640, 360); lines 0.5 units = 36 px high.
  for (Case c : {Case{TextAlign::Left, 0}, Case{TextAlign::Center, 0.5}, Case{TextAlign::Right, 1}}) {
    Image img = shootText("Hallo", {0, 0}, 0.5f, c.align, false);
    ASSERT_TRUE(img.ok());
    SDL_Rect box = img.darkBox();
    ASSERT_GT(box.w, 40) << "align " << c.side;
    ASSERT_LT(box.w, 200) << "align " << c.side;
    EXPECT_NEAR(box.x + box.w * c.side, 640, 5) << "align " << c.side;
    EXPECT_GE(box.y, 360);
    EXPECT_LE(box.y + box.h, 360 + 36);
  }
}

TEST_F(Screenshot, LinesStackByLineHeightInCanvasPixelsForScreenLabels) {
  Image one = shootText("Hallo", {100, 100}, 40, TextAlign::Left, true);
  Image two = shootText("Hallo\nHallo", {100, 100}, 40, TextAlign::Left, true);
  ASSERT_TRUE(one.ok() && two.ok());
  SDL_Rect a = one.darkBox(), b = two.darkBox();
  EXPECT_GE(a.x, 100);
  EXPECT_GE(a.y, 100);
  EXPECT_EQ(b.y, a.y);
  EXPECT_EQ(b.y + b.h, a.y + a.h + 40);  // the second line is the first, 40 px lower
}

TEST_F(Screenshot, AccentedLettersAreSetAsOneGlyph) {
  // Read as bytes, "ñ" would show as two glyphs ("Ã±") and "¡" as "Â¡"; a missing glyph as a box.
  auto box = [&](const char* s) {
    Image img = shootText(s, {200, 200}, 100, TextAlign::Left, true);
    EXPECT_TRUE(img.ok());
    return img.darkBox();
  };
  SDL_Rect n = box("n"), enye = box("\xc3\xb1"), bang = box("!"), inverted = box("\xc2\xa1");
  EXPECT_NEAR(enye.w, n.w, 2);
  EXPECT_EQ(enye.y + enye.h, n.y + n.h);  // same body on the baseline
  EXPECT_LT(enye.y, n.y - 5);             // with a tilde above
  EXPECT_NEAR(inverted.w, bang.w, 2);
  EXPECT_GT(inverted.y + inverted.h, bang.y + bang.h + 5);  // hangs below the baseline
}

TEST_F(Screenshot, PicturesAreRasterisedOncePerSizeForTheRun) {
  plat::sdl::OffscreenCanvas canvas(dir_);
  DrawList list;
  list.items = {quad(-4, -4, -3, -3, {1, 1, 1, 1}, "white"), quad(-2, -2, 0, 0, {1, 1, 1, 1}, "white"),
                quad(1, 1, 3, 2, {1, 1, 1, 1}, "bar")};
  std::string error;
  ASSERT_TRUE(canvas.write(list, dir_ / "a.png", &error)) << error;
  EXPECT_EQ(canvas.rasterisedCount(), 3u);  // the square at two sizes, the bar at one

  ASSERT_TRUE(canvas.write(list, dir_ / "b.png", &error)) << error;
  EXPECT_EQ(canvas.rasterisedCount(), 3u);

  // A slightly smaller square (a scale tween on its way) still uses a size already made.
  list.items[0] = quad(-4, -4, -3.05f, -3.05f, {1, 1, 1, 1}, "white");
  ASSERT_TRUE(canvas.write(list, dir_ / "c.png", &error)) << error;
  EXPECT_EQ(canvas.rasterisedCount(), 3u);
}

TEST_F(Screenshot, PicturesMadeInTheBackgroundAreMadeOnceAndShowWhenReady) {
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, plat::kCanvasWidth, plat::kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  {
    plat::sdl::Painter::Options options;
    options.background = true;
    plat::sdl::Painter painter(renderer, dir_, options);
    DrawList list;
    list.items = {quad(-2, -2, 0, 0, {1, 1, 1, 1}, "white")};
    painter.draw(list);
    EXPECT_TRUE(painter.incomplete());  // the draw did not wait for the picture
    painter.draw(list);                 // asked for again before it is taken in
    EXPECT_EQ(painter.rasterisedCount(), 1u);
    painter.finishPending();
    painter.draw(list);
    EXPECT_FALSE(painter.incomplete());
    EXPECT_EQ(painter.rasterisedCount(), 1u);
    SDL_RenderFlush(renderer);
    auto* px = static_cast<Uint32*>(target->pixels);
    EXPECT_EQ(px[(plat::kCanvasHeight / 2 + 72) * (target->pitch / 4) + plat::kCanvasWidth / 2 - 72] & 0xffffff,
              0xffffffu);  // the white square shows, just below and left of the centre
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

// A software canvas of its own, read back without a PNG in between.
class Canvas {
 public:
  Canvas(const fs::path& content, plat::sdl::Painter::Options options) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, plat::kCanvasWidth, plat::kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    painter_ = std::make_unique<plat::sdl::Painter>(renderer_, content, options);
  }
  ~Canvas() {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  plat::sdl::Painter& painter() { return *painter_; }
  std::vector<Uint32> draw(const DrawList& list) {
    painter_->draw(list);
    SDL_RenderFlush(renderer_);
    auto* px = static_cast<const Uint32*>(surface_->pixels);
    return {px, px + surface_->h * surface_->pitch / 4};
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<plat::sdl::Painter> painter_;
};

// How two canvases differ: "" when they do not.
std::string differences(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
  std::size_t count = 0, first = 0;
  int most = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    int by = 0;
    for (int shift = 0; shift < 32; shift += 8)
      by = std::max(by, std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
    if (by > 0 && count++ == 0) first = i;
    most = std::max(most, by);
  }
  if (count == 0 && a.size() == b.size()) return "";
  return std::to_string(count) + " pixels differ, by up to " + std::to_string(most) + ", the first at (" +
         std::to_string(first % plat::kCanvasWidth) + ", " + std::to_string(first / plat::kCanvasWidth) + ")";
}

// Pictures with detail to sample: squares of colour, some half see-through, and a soft edge.
void writeChecks(const fs::path& dir) {
  std::ofstream(dir / "art" / "checks.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="120" viewBox="0 0 4 3">)"
      << R"(<rect width="2" height="2" fill="#c02040"/><rect x="2" width="2" height="1" fill="#20c040" )"
      << R"(fill-opacity="0.5"/><circle cx="2.5" cy="2" r="0.9" fill="#2040c0"/></svg>)";
}

TEST_F(Screenshot, FittedCopiesShowThePixelsOfScalingOnTheWay) {
  writeChecks(dir_);
  DrawList list;
  list.clear = {0.9f, 0.85f, 0.8f, 1};
  list.items = {
      quad(-6.13f, -3.3f, -1.07f, 0.41f, {1, 1, 1, 1}, "checks"),
      quad(-2.5f, -1.2f, 1.77f, 2.03f, {1, 0.6f, 0.9f, 0.7f}, "checks"),  // tinted, over the first
      quad(2.2f, -4.1f, 4.95f, -1.3f, {1, 1, 1, 1}, "white"),
      text("Fit\u00e9e", {2.1f, 3.3f}, 0.61f, TextAlign::Left),
  };
  plat::sdl::Painter::Options fit;
  fit.fit = true;
  Canvas scaled(dir_, {}), fitted(dir_, fit);
  std::vector<Uint32> want = scaled.draw(list);
  std::vector<Uint32> made = fitted.draw(list);
  EXPECT_EQ(differences(made, want), "") << "while the copies are made";
  EXPECT_EQ(differences(fitted.draw(list), made), "") << "drawn from the copies";
}

TEST_F(Screenshot, AFittedCopyOutlivesItsRasterAndAZoomIsNotCopiedEachFrame) {
  writeChecks(dir_);
  plat::sdl::Painter::Options options;
  options.fit = true;
  options.unusedTicks = 10;
  Canvas canvas(dir_, options);
  DrawList list;
  list.items = {quad(-3.1f, -2.05f, 1.3f, 1.27f, {1, 1, 1, 1}, "checks")};
  std::vector<Uint32> first = canvas.draw(list);
  std::size_t bytes = canvas.painter().pictureBytes();
  for (int i = 0; i < 40; ++i) {  // only the copy is drawn: the raster ages and goes
    canvas.painter().tick();
    EXPECT_EQ(differences(canvas.draw(list), first), "");
  }
  EXPECT_LT(canvas.painter().pictureBytes(), bytes);
  EXPECT_EQ(canvas.painter().rasterisedCount(), 1u);

  // Growing a little every frame: copies are not made for each size, so the bytes stay bounded.
  std::size_t most = 0;
  for (int i = 0; i < 60; ++i) {
    canvas.painter().tick();
    float grow = 0.01f * float(i);
    list.items = {quad(-3.1f - grow, -2.05f - grow, 1.3f + grow, 1.27f + grow, {1, 1, 1, 1}, "checks")};
    canvas.draw(list);
    most = std::max(most, canvas.painter().pictureBytes());
  }
  EXPECT_LE(most, 6 * bytes);
}

TEST_F(Screenshot, OverBudgetTheFrameOnScreenKeepsItsPictures) {
  plat::sdl::Painter::Options options;
  options.pictureBudget = 1;  // less than any one picture: only what is on screen may stay
  Canvas canvas(dir_, options);
  DrawList list;
  list.items = {quad(-4, -4, -3, -3, {1, 1, 1, 1}, "white"), quad(1, 1, 3, 2, {1, 1, 1, 1}, "bar")};
  for (int frame = 0; frame < 5; ++frame) {
    canvas.painter().tick();
    canvas.draw(list);
  }
  EXPECT_EQ(canvas.painter().rasterisedCount(), 2u);  // each made once, not again every frame

  std::size_t both = canvas.painter().pictureBytes();

  list.items.pop_back();  // the bar leaves the screen, and the budget lets it go
  for (int frame = 0; frame < 2; ++frame) {
    canvas.painter().tick();
    canvas.draw(list);
  }
  EXPECT_LT(canvas.painter().pictureBytes(), both);
  EXPECT_GT(canvas.painter().pictureBytes(), 0u);
  EXPECT_EQ(canvas.painter().rasterisedCount(), 2u);
}

}  // namespace
