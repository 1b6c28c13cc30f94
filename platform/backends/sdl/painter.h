#pragma once
// Draws a draw list with an SDL renderer: the window's, or a software one for headless screenshots.
// Pictures are rasterised at about the size they show and kept (for the run, or within a byte budget);
// text is set from a cache of glyphs.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/sdl/damage.h"
#include "platform/backends/sdl/worker.h"

namespace plat::sdl {

// The DejaVu Sans file: fontconfig's match, else the Debian path. Empty when neither exists.
std::filesystem::path findFont();

class Painter {
 public:
  struct Options {
    // Rasterise pictures on a thread of their own; until one is made its quad shows another size of
    // the same picture, or nothing.
    bool background = false;
    std::size_t pictureBudget = 0;  // bytes of rasterised pictures kept; 0: everything, for the run
    std::uint64_t unusedTicks = 0;  // a size not drawn for this many ticks goes; 0: kept
    // Keep pictures and glyphs also at the exact pixel size they are drawn at, so that a software
    // renderer copies them rather than scaling them afresh, into a scratch surface, on every draw.
    bool fit = false;
  };

  // Throws std::runtime_error when the font cannot be opened.
  Painter(SDL_Renderer* renderer, std::filesystem::path contentDir, Options options);
  Painter(SDL_Renderer* renderer, std::filesystem::path contentDir) : Painter(renderer, contentDir, Options{}) {}
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears the canvas and draws the list; presenting is the caller's. With `areas`, only those canvas
  // rectangles are cleared and drawn; the rest of the target keeps what it shows.
  void draw(const plat::DrawList& list, const std::vector<Rect>* areas = nullptr);
  // Where an item of `list` lands on the canvas, with a margin for smoothing.
  Rect bounds(const plat::DrawList& list, const plat::DrawItem& item);

  // Once a frame, drawn or not: ages the pictures; true if some were let go.
  bool tick();
  // The pictures of a list shown again without drawing stay in use.
  void touch(const plat::DrawList& list);
  // Takes in the pictures made in the background since the last call, for about `seconds` at most
  // (0: all of them); true if any came.
  bool adoptFinished(double seconds = 0);
  // Waits for every picture asked for, then takes them in.
  void finishPending();
  // Some quad of the last draw waited for its picture.
  bool incomplete() const { return incomplete_; }

  std::size_t rasterisedCount() const { return rasterised_; }
  std::size_t pictureBytes() const { return pictureBytes_; }
  // The canvas pixels `text` covers when drawn `linePx` high: its widest line and all its lines.
  SDL_FPoint textExtent(const std::string& text, float linePx);

 private:
  struct Raster {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
  };
  // A copy of part of a raster made at exactly the pixel size it is drawn at: the pixels scaling it
  // on the way would give.
  struct Fitted {
    int step = 0;    // the raster's
    SDL_Rect src{};  // in the raster's pixels
    int w = 0, h = 0;
    Raster raster;
    std::uint64_t made = 0;
  };
  struct Picture {
    bool missing = false;
    bool svg = false;
    float width = 0, height = 0;              // natural size in pixels at 100 per unit
    std::shared_ptr<const std::string> data;  // the SVG source, kept for rasterising other sizes
    std::map<int, Raster> bySize;             // by size step (see sizeStep); a PNG has one, step 0
    std::map<int, SDL_Point> pixels;          // each step's raster size, kept after the raster goes
    std::vector<Fitted> fitted;               // outlive their rasters: the scene draws from them
    std::set<int> pending;                    // steps being made in the background
  };
  struct Made {  // a picture made in the background, waiting for the main thread to upload it
    std::string name;
    int step = 0;
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  struct Glyph {
    SDL_Texture* texture = nullptr;  // null for a glyph with no ink
    int width = 0, height = 0;
    int left = 0;     // where the texture starts from the pen
    int advance = 0;  // to the next pen position
    std::vector<Fitted> fitted;
  };

  void setView(const plat::DrawList& list);
  void drawItems(const plat::DrawList& list);
  void drawQuad(const plat::DrawQuad& quad);
  void drawText(const plat::DrawText& text);
  // The raster to draw a picture from at that step, or null; `standIn` when it is another step's,
  // shown until the right one is made.
  Raster* raster(Picture& pic, const std::string& name, int step, bool& standIn);
  int stepFor(const Picture& pic, float shownWidth, float shownHeight) const;
  // Copies `src` of `tex` to `dst`, tinted and flipped.
  void copy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, int flip, SDL_Color tint);
  // Draws from a fitted copy of the step's raster, made from `source` when there is none yet; false
  // when there is none to draw from (not fitting, a size that keeps changing, no source).
  bool copyFitted(std::vector<Fitted>& copies, int step, SDL_Point size, SDL_Texture* source, SDL_FRect dst, int flip,
                  SDL_Color tint, bool counted);
  Fitted* makeFitted(std::vector<Fitted>& copies, int step, SDL_Texture* source, const SDL_Rect& src, int w, int h,
                     bool counted);
  void adopt(Made& made);
  bool keepWithinBudget();
  Picture& picture(const std::string& name);
  TTF_Font* font(int pointSize);
  int textPoints(const plat::DrawText& text, float& linePx);
  Glyph& glyph(int pointSize, TTF_Font* f, std::uint32_t codepoint);
  template <class Place>
  int setLine(int pointSize, TTF_Font* f, const std::string& line, Place place);
  int lineWidth(int pointSize, TTF_Font* f, const std::string& line);
  int pointsFor(float linePx) const;
  SDL_FPoint toCanvas(plat::Vec2 world) const;

  SDL_Renderer* renderer_;
  std::filesystem::path contentDir_;
  Options options_;
  std::filesystem::path fontFile_;
  float fontHeightPerPoint_ = 1;
  std::unordered_map<std::string, Picture> pictures_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<int, std::uint32_t>, Glyph> glyphs_;
  std::size_t rasterised_ = 0;
  std::size_t pictureBytes_ = 0;
  std::uint64_t frame_ = 0;
  bool incomplete_ = false;
  const SDL_Rect* clip_ = nullptr;  // the area being drawn, when not the whole canvas
  plat::Vec2 camera_;
  float pixelsPerUnit_ = 72;

  std::mutex madeMutex_;
  std::vector<Made> made_;
  std::unique_ptr<Worker> worker_;  // last, so that it stops before what its jobs touch goes
};

}  // namespace plat::sdl
