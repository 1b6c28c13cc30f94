#include "platform/backends/sdl/painter.h"

#include <SDL_image.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace plat::sdl {
namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxTextureSide = 4096;
constexpr std::uint64_t kLabelFrames = 120;  // a label unused this long is dropped (the letter reveal makes many)

Uint8 channel(float v) { return v > 0 ? Uint8(std::lround(std::min(v, 1.0f) * 255.0f)) : 0; }  // NaN too

SDL_Color toSdl(plat::Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

float distance(SDL_FPoint a, SDL_FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The value of `name="..."` in an SVG's root tag, as a number of pixels; 0 when absent or relative.
float svgLength(const std::string& tag, const std::string& name) {
  for (std::size_t at = tag.find(name + "="); at != std::string::npos; at = tag.find(name + "=", at + 1)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;  // not stroke-width
    std::size_t open = at + name.size() + 1;
    if (open >= tag.size()) return 0;
    std::size_t close = tag.find(tag[open], open + 1);
    std::string value = tag.substr(open + 1, close - open - 1);
    if (value.find('%') != std::string::npos) return 0;
    return std::strtof(value.c_str(), nullptr);
  }
  return 0;
}

// The natural size of an SVG: its width and height, else its viewBox, else 100 x 100.
void svgSize(const std::string& svg, float& width, float& height) {
  std::size_t start = svg.find("<svg");
  std::string tag = start == std::string::npos ? "" : svg.substr(start, svg.find('>', start) - start);
  for (char& c : tag)
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  width = svgLength(tag, "width");
  height = svgLength(tag, "height");
  std::size_t box = tag.find("viewBox=");
  if ((width <= 0 || height <= 0) && box != std::string::npos && box + 9 < tag.size()) {
    std::string v = tag.substr(box + 9, tag.find(tag[box + 8], box + 9) - box - 9);
    std::replace(v.begin(), v.end(), ',', ' ');
    std::istringstream in(v);
    float x = 0, y = 0, w = 0, h = 0;
    if (in >> x >> y >> w >> h && w > 0 && h > 0) {
      if (width > 0) {
        height = width * h / w;
      } else if (height > 0) {
        width = height * w / h;
      } else {
        width = w;
        height = h;
      }
    }
  }
  if (width <= 0 || height <= 0) width = height = 100;
}

// Sizes come in steps of a quarter octave from the size a picture shows at the default camera (0.72 px
// per px of art), so that common sprites rasterise exactly at their size, a scene shows each picture at a
// handful of sizes at most, and a revisit finds them all made.
constexpr float kDefaultScale = 0.72f;

int sizeStep(float scale) {
  if (!(scale > 0)) return -32;
  return std::clamp(int(std::ceil(4 * std::log2(scale / kDefaultScale) - 1e-3f)), -32, 12);
}

float stepScale(int step) { return kDefaultScale * std::exp2(step / 4.0f); }

SDL_Texture* toTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

}  // namespace

std::filesystem::path findFont() {
  std::filesystem::path found;
  if (FcInit()) {
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, want, &result)) {
      FcChar8* family = nullptr;
      FcChar8* file = nullptr;
      // fontconfig always answers with some font; only DejaVu Sans itself will do.
      if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
          std::string(reinterpret_cast<char*>(family)) == "DejaVu Sans" &&
          FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        found = reinterpret_cast<char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(want);
    FcFini();  // needed this once only: let go of its caches and its parsed configuration
  }
  std::error_code ec;
  if (!found.empty() && std::filesystem::exists(found, ec)) return found;
  if (std::filesystem::exists(kFallbackFont, ec)) return kFallbackFont;
  return {};
}

Painter::Painter(SDL_Renderer* renderer, std::filesystem::path contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  static const std::filesystem::path file = findFont();
  fontFile_ = file;
  if (fontFile_.empty()) {
    TTF_Quit();
    throw std::runtime_error(std::string("cannot find the font DejaVu Sans (fontconfig, ") + kFallbackFont + ")");
  }
  TTF_Font* probe = font(100);
  if (!probe) {
    TTF_Quit();
    throw std::runtime_error("cannot open the font " + fontFile_.string() + ": " + TTF_GetError());
  }
  fontHeightPerPoint_ = TTF_FontHeight(probe) / 100.0f;
}

Painter::~Painter() {
  for (auto& [key, label] : labels_)
    for (Line& line : label.lines)
      if (line.texture) SDL_DestroyTexture(line.texture);
  for (auto& [name, pic] : pictures_)
    for (auto& [step, texture] : pic.bySize) SDL_DestroyTexture(texture);
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  TTF_Quit();
}

SDL_FPoint Painter::toCanvas(plat::Vec2 p) const {
  return {kCanvasWidth / 2.0f + (p.x - camera_.x) * pixelsPerUnit_,
          kCanvasHeight / 2.0f - (p.y - camera_.y) * pixelsPerUnit_};
}

void Painter::draw(const plat::DrawList& list) {
  ++frame_;
  camera_ = list.cameraCenter;
  pixelsPerUnit_ = list.cameraHalfHeight > 0 ? (kCanvasHeight / 2.0f) / list.cameraHalfHeight : 72;

  // Black bars where the window's shape differs from the canvas, the scene's colour on the canvas.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Color clear = toSdl(list.clear);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
  SDL_Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
  SDL_RenderFillRect(renderer_, &canvas);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  for (const plat::DrawItem& item : list.items) {
    if (item.kind == plat::DrawItem::Kind::Quad)
      drawQuad(item.quad);
    else
      drawText(item.text);
  }
  dropUnusedLabels();
}

void Painter::drawQuad(const plat::DrawQuad& quad) {
  SDL_FPoint c[4];
  for (int i = 0; i < 4; ++i) c[i] = toCanvas(quad.corners[i]);
  SDL_Color color = toSdl(quad.color);
  SDL_Texture* tex = nullptr;
  if (!quad.picture.empty()) {
    tex = texture(quad.picture, distance(c[0], c[1]), distance(c[0], c[3]));
    if (!tex) color = {255, 0, 255, color.a};  // a missing picture shows, loudly
  }
  // An upright quad is copied as a rectangle: exact, and free of the seam that the software
  // renderer's textured triangles leave along their shared edge.
  bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
  if (upright) {
    float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
    float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    if (!tex) {
      SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    int flip = (c[1].x < c[0].x ? SDL_FLIP_HORIZONTAL : 0) | (c[3].y > c[0].y ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, color.a);
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return;
  }
  // Corners come bottom left, bottom right, top right, top left; the picture's top row is v = 0.
  const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {c[i], color, uv[i]};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex, v, 4, indices, 6);
}

Painter::Picture& Painter::picture(const std::string& name) {
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second;
  Picture& pic = pictures_[name];
  auto dir = contentDir_ / "art";
  std::error_code ec;
  auto svg = dir / (name + ".svg");
  auto png = dir / (name + ".png");
  if (std::filesystem::exists(svg, ec)) {
    std::ifstream in(svg, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    pic.data = text.str();
    pic.svg = true;
    svgSize(pic.data, pic.width, pic.height);
  } else if (std::filesystem::exists(png, ec)) {
    ++rasterised_;
    SDL_Surface* surface = IMG_Load(png.string().c_str());
    SDL_Texture* tex = surface ? toTexture(renderer_, surface) : nullptr;
    if (tex) {
      pic.bySize[0] = tex;
    } else {
      std::cerr << "marisot: cannot load picture " << png << ": " << IMG_GetError() << "\n";
      pic.missing = true;
    }
  } else {
    std::cerr << "marisot: missing picture \"" << name << "\" (no " << svg << " or .png)\n";
    pic.missing = true;
  }
  return pic;
}

SDL_Texture* Painter::texture(const std::string& name, float shownWidth, float shownHeight) {
  Picture& pic = picture(name);
  if (pic.missing) return nullptr;
  if (!pic.svg) return pic.bySize.begin()->second;

  int step = sizeStep(std::max(shownWidth / pic.width, shownHeight / pic.height));
  while (step > -32 && std::max(pic.width, pic.height) * stepScale(step) > kMaxTextureSide) --step;
  auto it = pic.bySize.find(step);
  if (it != pic.bySize.end()) return it->second;

  ++rasterised_;
  int width = std::max(1, int(std::ceil(pic.width * stepScale(step))));
  SDL_RWops* rw = SDL_RWFromConstMem(pic.data.data(), int(pic.data.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Texture* tex = surface ? toTexture(renderer_, surface) : nullptr;
  if (!tex) {
    std::cerr << "marisot: cannot rasterise picture \"" << name << "\": " << SDL_GetError() << "\n";
    pic.missing = true;
    return nullptr;
  }
  pic.bySize[step] = tex;
  return tex;
}

// The font is opened at the size the line shows, so glyphs are drawn sharp, not scaled.
int Painter::pointsFor(float linePx) const {
  return std::clamp(int(std::lround(linePx / fontHeightPerPoint_)), 1, 400);
}

SDL_FPoint Painter::textExtent(const std::string& text, float linePx) {
  if (text.empty() || !(linePx >= 1)) return {0, 0};
  int points = pointsFor(linePx);
  TTF_Font* f = font(points);
  if (!f) return {0, 0};
  float scale = linePx / float(TTF_FontHeight(f));
  const Label& lbl = label(text, points);
  float widest = 0;
  for (const Line& line : lbl.lines) widest = std::max(widest, line.width * scale);
  return {widest, float(lbl.lines.size()) * linePx};
}

TTF_Font* Painter::font(int pointSize) {
  auto it = fonts_.find(pointSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pointSize);
  if (f) fonts_[pointSize] = f;
  return f;
}

Painter::Label& Painter::label(const std::string& text, int pointSize) {
  auto key = std::make_pair(pointSize, text);
  auto it = labels_.find(key);
  if (it != labels_.end()) {
    it->second.lastUsed = frame_;
    return it->second;
  }
  Label& label = labels_[key];
  label.lastUsed = frame_;
  TTF_Font* f = font(pointSize);
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Line out;
    out.height = f ? TTF_FontHeight(f) : 0;
    if (f && !line.empty()) {
      // White, so that one texture takes any tint.
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), {255, 255, 255, 255})) {
        out.width = s->w;
        out.height = s->h;
        out.texture = toTexture(renderer_, s);
      }
    }
    label.lines.push_back(out);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return label;
}

void Painter::dropUnusedLabels() {
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (it->second.lastUsed + kLabelFrames < frame_) {
      for (Line& line : it->second.lines)
        if (line.texture) SDL_DestroyTexture(line.texture);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
}

void Painter::drawText(const plat::DrawText& text) {
  if (text.text.empty()) return;
  SDL_FPoint top = text.screenSpace ? SDL_FPoint{text.anchor.x, text.anchor.y} : toCanvas(text.anchor);
  float linePx = text.screenSpace ? text.lineHeight : text.lineHeight * pixelsPerUnit_;
  if (!(linePx >= 1)) return;
  int points = pointsFor(linePx);
  TTF_Font* f = font(points);
  if (!f) return;
  float scale = linePx / float(TTF_FontHeight(f));
  SDL_Color tint = toSdl(text.color);

  const Label& lbl = label(text.text, points);
  for (std::size_t i = 0; i < lbl.lines.size(); ++i) {
    const Line& line = lbl.lines[i];
    if (!line.texture) continue;
    float w = line.width * scale;
    float x = top.x;
    if (text.align == plat::TextAlign::Center)
      x -= w / 2;
    else if (text.align == plat::TextAlign::Right)
      x -= w;
    SDL_FRect dst{x, top.y + float(i) * linePx, w, line.height * scale};
    SDL_SetTextureColorMod(line.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(line.texture, tint.a);
    SDL_RenderCopyF(renderer_, line.texture, nullptr, &dst);
  }
}

}  // namespace plat::sdl
