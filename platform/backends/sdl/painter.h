#pragma once
// Draws a draw list with an SDL renderer: the window's, or a software one for headless screenshots.
// Pictures are rasterised at about the size they show and kept for the run; text is kept while used.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"

namespace plat::sdl {

// The DejaVu Sans file: fontconfig's match, else the Debian path. Empty when neither exists.
std::filesystem::path findFont();

class Painter {
 public:
  // Throws std::runtime_error when the font cannot be opened.
  Painter(SDL_Renderer* renderer, std::filesystem::path contentDir);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears the canvas and draws the list; presenting is the caller's.
  void draw(const plat::DrawList& list);
  std::size_t rasterisedCount() const { return rasterised_; }
  // The canvas pixels `text` covers when drawn `linePx` high: its widest line and all its lines.
  SDL_FPoint textExtent(const std::string& text, float linePx);

 private:
  struct Picture {
    bool missing = false;
    bool svg = false;
    float width = 0, height = 0;         // natural size in pixels at 100 per unit
    std::string data;                    // the SVG source, kept for rasterising other sizes
    std::map<int, SDL_Texture*> bySize;  // by size step (see sizeStep); a PNG has one, step 0
  };
  struct Line {
    SDL_Texture* texture = nullptr;  // null for an empty line
    int width = 0, height = 0;
  };
  struct Label {
    std::vector<Line> lines;
    std::uint64_t lastUsed = 0;
  };

  void drawQuad(const plat::DrawQuad& quad);
  void drawText(const plat::DrawText& text);
  SDL_Texture* texture(const std::string& name, float shownWidth, float shownHeight);
  Picture& picture(const std::string& name);
  TTF_Font* font(int pointSize);
  int pointsFor(float linePx) const;
  Label& label(const std::string& text, int pointSize);
  void dropUnusedLabels();
  SDL_FPoint toCanvas(plat::Vec2 world) const;

  SDL_Renderer* renderer_;
  std::filesystem::path contentDir_;
  std::filesystem::path fontFile_;
  float fontHeightPerPoint_ = 1;
  std::unordered_map<std::string, Picture> pictures_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<int, std::string>, Label> labels_;
  std::size_t rasterised_ = 0;
  std::uint64_t frame_ = 0;
  plat::Vec2 camera_;
  float pixelsPerUnit_ = 72;
};

}  // namespace plat::sdl
