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
#include <tuple>

namespace plat::sdl {
namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxTextureSide = 4096;
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
// Fitted copies kept of one raster or glyph, and how many may be made within a short while: past that
// its size keeps changing (a zoom, a pan past the canvas's edge) and it is scaled on each draw instead.
constexpr std::size_t kFittedPerSource = 4;
constexpr int kFittedPerWhile = 2;
constexpr std::uint64_t kWhileTicks = 30;
constexpr std::uint64_t kAgingTicks = 30;
constexpr double kFittedArea = 2;  // in canvases: a bigger picture is cropped and scaled instead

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

// The surface in kTextureFormat (so that an upload only copies it), or null; takes it over.
SDL_Surface* inTextureFormat(SDL_Surface* surface) {
  if (!surface || surface->format->format == kTextureFormat) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kTextureFormat, 0);
  SDL_FreeSurface(surface);
  return converted;
}

SDL_Texture* toTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

// The code point that starts at `at`, which moves past it; a broken sequence reads as U+FFFD.
std::uint32_t nextCodepoint(const std::string& s, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b = byte(at);
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0) {
    ++at;
    return 0xFFFD;
  }
  std::uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (at + k >= s.size() || (byte(at + k) & 0xC0) != 0x80) {
      at += k;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(at + k) & 0x3F);
  }
  at += extra + 1;
  return cp;
}

// Crops a copy that reaches past the canvas to the whole picture pixels inside it: SDL's software
// renderer would otherwise scale the whole picture into a scratch surface first, each time it is
// drawn. False when nothing of it shows.
bool insideCanvas(SDL_FRect& dst, SDL_Rect& src, int flip) {
  auto crop = [](float& at, float& size, int& from, int& count, float limit, bool flipped) {
    if (!(size > 0) || count <= 0) return false;
    if (at >= 0 && at + size <= limit) return true;
    float lo = std::max(0.0f, -at) / size, hi = std::min(size, limit - at) / size;  // visible part, 0..1
    if (!(hi > lo)) return false;
    int first = int(std::ceil(lo * count - 1e-3f)), last = int(std::floor(hi * count + 1e-3f));
    if (last <= first) return false;
    float perPixel = size / float(count);
    at += first * perPixel;
    size = (last - first) * perPixel;
    from = flipped ? count - last : first;
    count = last - first;
    return true;
  };
  return crop(dst.x, dst.w, src.x, src.w, kCanvasWidth, flip & SDL_FLIP_HORIZONTAL) &&
         crop(dst.y, dst.h, src.y, src.h, kCanvasHeight, flip & SDL_FLIP_VERTICAL);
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

Painter::Painter(SDL_Renderer* renderer, std::filesystem::path contentDir, Options options)
    : renderer_(renderer), contentDir_(std::move(contentDir)), options_(options) {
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
  if (options_.background) worker_ = std::make_unique<Worker>();
}

Painter::~Painter() {
  worker_.reset();  // no job may finish into what goes next
  for (Made& made : made_) SDL_FreeSurface(made.surface);
  for (auto& [key, g] : glyphs_) {
    for (Fitted& f : g.fitted) SDL_DestroyTexture(f.raster.texture);
    if (g.texture) SDL_DestroyTexture(g.texture);
  }
  for (auto& [name, pic] : pictures_) {
    for (Fitted& f : pic.fitted) SDL_DestroyTexture(f.raster.texture);
    for (auto& [step, raster] : pic.bySize) SDL_DestroyTexture(raster.texture);
  }
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  TTF_Quit();
}

SDL_FPoint Painter::toCanvas(plat::Vec2 p) const {
  return {kCanvasWidth / 2.0f + (p.x - camera_.x) * pixelsPerUnit_,
          kCanvasHeight / 2.0f - (p.y - camera_.y) * pixelsPerUnit_};
}

void Painter::setView(const plat::DrawList& list) {
  camera_ = list.cameraCenter;
  pixelsPerUnit_ = list.cameraHalfHeight > 0 ? (kCanvasHeight / 2.0f) / list.cameraHalfHeight : 72;
}

void Painter::draw(const plat::DrawList& list, const std::vector<Rect>* areas) {
  incomplete_ = false;
  setView(list);
  SDL_Color clear = toSdl(list.clear);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  if (!areas) {
    // Black bars where the window's shape differs from the canvas, the scene's colour on the canvas.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
    SDL_RenderFillRect(renderer_, &canvas);
    drawItems(list);
  } else {
    for (const Rect& r : *areas) {
      SDL_Rect area{r.x, r.y, r.w, r.h};
      SDL_RenderSetClipRect(renderer_, &area);
      clip_ = &area;
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
      SDL_RenderFillRect(renderer_, &area);
      drawItems(list);
    }
    clip_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  keepWithinBudget();
}

void Painter::drawItems(const plat::DrawList& list) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const plat::DrawItem& item : list.items) {
    if (item.kind == plat::DrawItem::Kind::Quad)
      drawQuad(item.quad);
    else
      drawText(item.text);
  }
}

Rect Painter::bounds(const plat::DrawList& list, const plat::DrawItem& item) {
  setView(list);
  constexpr int kMargin = 2;  // linear smoothing reaches a pixel past the edge
  float x0, y0, x1, y1;
  if (item.kind == plat::DrawItem::Kind::Quad) {
    SDL_FPoint c = toCanvas(item.quad.corners[0]);
    x0 = x1 = c.x;
    y0 = y1 = c.y;
    for (int i = 1; i < 4; ++i) {
      c = toCanvas(item.quad.corners[i]);
      x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
  } else {
    const plat::DrawText& text = item.text;
    float linePx = 0;
    int points = textPoints(text, linePx);
    TTF_Font* f = points ? font(points) : nullptr;
    if (!f || text.text.empty()) return {};
    float scale = linePx / float(TTF_FontHeight(f));
    SDL_FPoint top = text.screenSpace ? SDL_FPoint{text.anchor.x, text.anchor.y} : toCanvas(text.anchor);
    int widest = 0, lines = 0;
    for (std::size_t start = 0;; ++lines) {
      std::size_t end = text.text.find('\n', start);
      widest = std::max(widest, lineWidth(points, f, text.text.substr(start, end - start)));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    float w = widest * scale;
    x0 = text.align == plat::TextAlign::Left     ? top.x
         : text.align == plat::TextAlign::Center ? top.x - w / 2
                                                 : top.x - w;
    x1 = x0 + w;
    // Glyphs may reach past the pen on either side (italics, a j's tail): a generous margin.
    x0 -= linePx / 2, x1 += linePx / 2;
    y0 = top.y;
    y1 = top.y + float(lines + 1) * linePx;
  }
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
    return {0, 0, kCanvasWidth, kCanvasHeight};
  x0 = std::clamp(x0, -1e6f, 1e6f), x1 = std::clamp(x1, -1e6f, 1e6f);
  y0 = std::clamp(y0, -1e6f, 1e6f), y1 = std::clamp(y1, -1e6f, 1e6f);
  int ix = int(std::floor(x0)) - kMargin, iy = int(std::floor(y0)) - kMargin;
  return {ix, iy, int(std::ceil(x1)) + kMargin - ix, int(std::ceil(y1)) + kMargin - iy};
}

void Painter::drawQuad(const plat::DrawQuad& quad) {
  SDL_FPoint c[4];
  for (int i = 0; i < 4; ++i) c[i] = toCanvas(quad.corners[i]);
  SDL_Color color = toSdl(quad.color);
  // An upright quad is copied as a rectangle: exact, and free of the seam that the software
  // renderer's textured triangles leave along their shared edge.
  bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
  float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
  float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
  SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  int flip = (c[1].x < c[0].x ? SDL_FLIP_HORIZONTAL : 0) | (c[3].y > c[0].y ? SDL_FLIP_VERTICAL : 0);
  SDL_Texture* tex = nullptr;
  if (!quad.picture.empty()) {
    Picture& pic = picture(quad.picture);
    int step = pic.svg ? stepFor(pic, distance(c[0], c[1]), distance(c[0], c[3])) : 0;
    // A fitted copy made before draws without its raster, which may have gone since.
    auto size = pic.pixels.find(step);
    if (upright && size != pic.pixels.end() &&
        copyFitted(pic.fitted, step, size->second, nullptr, dst, flip, color, true))
      return;
    bool standIn = false;
    Raster* from = pic.missing ? nullptr : raster(pic, quad.picture, step, standIn);
    if (!from) {
      if (!pic.missing) return;        // being made: nothing rather than a flash
      color = {255, 0, 255, color.a};  // a missing picture shows, loudly
    } else {
      tex = from->texture;
      size = pic.pixels.find(step);
      // A stand-in is about to be replaced: not worth a copy of its own.
      if (upright && !standIn && size != pic.pixels.end() &&
          copyFitted(pic.fitted, step, size->second, tex, dst, flip, color, true))
        return;
    }
  }
  if (upright) {
    if (!tex) {
      SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    SDL_Rect src{0, 0, 0, 0};
    SDL_QueryTexture(tex, nullptr, nullptr, &src.w, &src.h);
    if (insideCanvas(dst, src, flip)) copy(tex, src, dst, flip, color);
    return;
  }
  // Corners come bottom left, bottom right, top right, top left; the picture's top row is v = 0.
  const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {c[i], color, uv[i]};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex, v, 4, indices, 6);
}

void Painter::copy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, int flip, SDL_Color tint) {
  SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(tex, tint.a);
  SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
}

bool Painter::copyFitted(std::vector<Fitted>& copies, int step, SDL_Point size, SDL_Texture* source, SDL_FRect dst,
                         int flip, SDL_Color tint, bool counted) {
  if (!options_.fit || flip != 0) return false;
  if (!(dst.x < kCanvasWidth && dst.y < kCanvasHeight && dst.x + dst.w > 0 && dst.y + dst.h > 0))
    return true;  // nothing of it shows
  // The whole raster, even where it reaches past the canvas: the renderer clips a copy to the canvas
  // at no cost, and a sprite drifting over the edge keeps its one copy.
  const SDL_Rect src{0, 0, size.x, size.y};
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  int w = int(dst.w * sx), h = int(dst.h * sy);  // as the renderer truncates a copy's size
  if (w == src.w && h == src.h) return false;    // the raster itself copies exactly
  if (double(w) * h > kFittedArea * kCanvasWidth * kCanvasHeight * sx * sy) return false;  // a close-up
  Fitted* fit = nullptr;
  for (Fitted& f : copies)
    if (f.step == step && f.w == w && f.h == h && SDL_RectEquals(&f.src, &src)) fit = &f;
  if (!fit && source) fit = makeFitted(copies, step, source, src, w, h, counted);
  if (!fit) return false;
  fit->raster.lastUsed = frame_;
  dst.w = (float(w) + 0.5f) / sx;  // which truncates to w again
  dst.h = (float(h) + 0.5f) / sy;
  copy(fit->raster.texture, {0, 0, w, h}, dst, 0, tint);
  return true;
}

Painter::Fitted* Painter::makeFitted(std::vector<Fitted>& copies, int step, SDL_Texture* source, const SDL_Rect& src,
                                     int w, int h, bool counted) {
  if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide) return nullptr;
  int recent = 0;
  for (const Fitted& f : copies) recent += f.made + kWhileTicks > frame_;
  if (recent >= kFittedPerWhile) return nullptr;
  const std::size_t bytes = std::size_t(w) * h * 4;
  SDL_Texture* made = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!made) return nullptr;
  // Copied untinted and unblended, as the renderer scales into its scratch surface before it blends.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(source, &mode);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_Rect whole{0, 0, w, h};
  bool ok = SDL_SetRenderTarget(renderer_, made) == 0 && SDL_RenderCopy(renderer_, source, &src, &whole) == 0;
  SDL_SetRenderTarget(renderer_, target);
  if (clip_) SDL_RenderSetClipRect(renderer_, clip_);
  SDL_SetTextureBlendMode(source, mode);
  if (!ok) {
    SDL_DestroyTexture(made);
    return nullptr;
  }
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  if (copies.size() >= kFittedPerSource) {
    auto oldest = std::min_element(copies.begin(), copies.end(), [](const Fitted& a, const Fitted& b) {
      return a.raster.lastUsed < b.raster.lastUsed;
    });
    if (counted) pictureBytes_ -= oldest->raster.bytes;
    SDL_DestroyTexture(oldest->raster.texture);
    copies.erase(oldest);
  }
  if (counted) pictureBytes_ += bytes;
  copies.push_back({step, src, w, h, {made, bytes, frame_}, frame_});
  return &copies.back();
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
    pic.data = std::make_shared<const std::string>(text.str());
    pic.svg = true;
    svgSize(*pic.data, pic.width, pic.height);
  } else if (std::filesystem::exists(png, ec)) {
    ++rasterised_;
    SDL_Surface* surface = inTextureFormat(IMG_Load(png.string().c_str()));
    SDL_Point size = surface ? SDL_Point{surface->w, surface->h} : SDL_Point{0, 0};
    std::size_t bytes = std::size_t(size.x) * size.y * 4;
    SDL_Texture* tex = surface ? toTexture(renderer_, surface) : nullptr;
    if (tex) {
      pic.bySize[0] = {tex, bytes, frame_};
      pic.pixels[0] = size;
      pictureBytes_ += bytes;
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

Painter::Raster* Painter::raster(Picture& pic, const std::string& name, int step, bool& standIn) {
  standIn = false;
  if (pic.missing) return nullptr;
  if (!pic.svg) {
    Raster& r = pic.bySize.begin()->second;
    r.lastUsed = frame_;
    return &r;
  }

  auto it = pic.bySize.find(step);
  if (it != pic.bySize.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }

  int width = std::max(1, int(std::ceil(pic.width * stepScale(step))));
  // In the textures' own format, made or loaded here or in the background: the renderer then blends
  // every picture with the same blitter, whether scaled on the way or copied at its fitted size.
  auto rasterise = [data = pic.data, width] {
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), int(data->size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    return inTextureFormat(surface);
  };
  if (worker_) {
    incomplete_ = true;
    if (pic.pending.insert(step).second) {
      ++rasterised_;
      worker_->post([this, name, step, rasterise] {
        Made made{name, step, rasterise(), {}};
        if (!made.surface) made.error = SDL_GetError();
        std::lock_guard lock(madeMutex_);
        made_.push_back(std::move(made));
      });
    }
    // Meanwhile the nearest size already made stands in.
    Raster* nearest = nullptr;
    int best = 1 << 30;
    for (auto& [s, r] : pic.bySize)
      if (std::abs(s - step) < best) best = std::abs(s - step), nearest = &r;
    standIn = nearest != nullptr;
    return nearest;
  }
  ++rasterised_;
  Made made{name, step, rasterise(), {}};
  if (!made.surface) made.error = SDL_GetError();
  adopt(made);
  auto done = pic.bySize.find(step);
  return done == pic.bySize.end() ? nullptr : &done->second;
}

int Painter::stepFor(const Picture& pic, float shownWidth, float shownHeight) const {
  int step = sizeStep(std::max(shownWidth / pic.width, shownHeight / pic.height));
  while (step > -32 && std::max(pic.width, pic.height) * stepScale(step) > kMaxTextureSide) --step;
  return step;
}

void Painter::touch(const plat::DrawList& list) {
  setView(list);
  for (const plat::DrawItem& item : list.items) {
    if (item.kind != plat::DrawItem::Kind::Quad || item.quad.picture.empty()) continue;
    auto found = pictures_.find(item.quad.picture);
    if (found == pictures_.end()) continue;
    Picture& pic = found->second;
    const auto& c = item.quad.corners;
    SDL_FPoint a = toCanvas(c[0]), b = toCanvas(c[1]), d = toCanvas(c[3]);
    int step = pic.svg ? stepFor(pic, distance(a, b), distance(a, d)) : 0;
    auto it = pic.bySize.find(step);
    if (it != pic.bySize.end()) it->second.lastUsed = frame_;
    for (Fitted& f : pic.fitted)
      if (f.step == step) f.raster.lastUsed = frame_;
  }
}

void Painter::adopt(Made& made) {
  Picture& pic = pictures_[made.name];
  pic.pending.erase(made.step);
  SDL_Point size = made.surface ? SDL_Point{made.surface->w, made.surface->h} : SDL_Point{0, 0};
  std::size_t bytes = std::size_t(size.x) * size.y * 4;
  SDL_Texture* tex = made.surface ? toTexture(renderer_, made.surface) : nullptr;
  made.surface = nullptr;
  if (!tex) {
    std::cerr << "marisot: cannot rasterise picture \"" << made.name
              << "\": " << (made.error.empty() ? SDL_GetError() : made.error.c_str()) << "\n";
    pic.missing = true;
    return;
  }
  pic.bySize[made.step] = {tex, bytes, frame_};
  pic.pixels[made.step] = size;
  pictureBytes_ += bytes;
}

bool Painter::adoptFinished(double seconds) {
  // Uploads take a few milliseconds a picture: past the allowance the rest waits for the next frame.
  const std::uint64_t start = SDL_GetPerformanceCounter();
  const double freq = double(SDL_GetPerformanceFrequency());
  bool any = false;
  while (true) {
    Made made;
    {
      std::lock_guard lock(madeMutex_);
      if (made_.empty()) break;
      made = std::move(made_.front());
      made_.erase(made_.begin());
    }
    adopt(made);
    any = true;
    if (seconds > 0 && double(SDL_GetPerformanceCounter() - start) / freq > seconds) break;
  }
  return any;
}

void Painter::finishPending() {
  if (worker_) worker_->waitIdle();
  adoptFinished(0);
}

bool Painter::tick() {
  bool freed = keepWithinBudget();  // before the count moves on: the last frame's pictures stay
  ++frame_;
  return freed;
}

bool Painter::keepWithinBudget() {
  bool overBudget = options_.pictureBudget && pictureBytes_ > options_.pictureBudget;
  // Ages are looked at now and then, not every frame: a size goes at most that much after its time.
  bool aging = options_.unusedTicks && frame_ > options_.unusedTicks && frame_ % kAgingTicks == 0;
  if (!overBudget && !aging) return false;
  // The least recently drawn go first, fitted copies before their rasters; nothing drawn this frame goes.
  // A fitted copy stays when its raster goes: the scene draws from it alone.
  struct Old {
    std::uint64_t used;
    const std::string* name;
    int fitted;  // the copy's place, or -1 for the raster of `step`
    int step;
    Raster* raster;
    bool operator<(const Old& o) const {
      return std::tie(used, *name, fitted, step) < std::tie(o.used, *o.name, o.fitted, o.step);
    }
  };
  std::vector<Old> old;
  for (auto& [name, pic] : pictures_) {
    if (pic.svg)
      for (auto& [step, raster] : pic.bySize)
        if (raster.lastUsed < frame_) old.push_back({raster.lastUsed, &name, -1, step, &raster});
    for (std::size_t i = 0; i < pic.fitted.size(); ++i)
      if (pic.fitted[i].raster.lastUsed < frame_)
        old.push_back({pic.fitted[i].raster.lastUsed, &name, int(i), 0, &pic.fitted[i].raster});
  }
  std::sort(old.begin(), old.end());
  std::set<const std::string*> swept;
  for (const Old& o : old) {
    bool stale = options_.unusedTicks && o.used + options_.unusedTicks < frame_;
    if (!stale && (!options_.pictureBudget || pictureBytes_ <= options_.pictureBudget)) break;
    pictureBytes_ -= o.raster->bytes;
    SDL_DestroyTexture(o.raster->texture);
    o.raster->texture = nullptr;
    swept.insert(o.name);
  }
  for (const std::string* name : swept) {
    Picture& pic = pictures_[*name];
    std::erase_if(pic.bySize, [](const auto& entry) { return entry.second.texture == nullptr; });
    std::erase_if(pic.fitted, [](const Fitted& f) { return f.raster.texture == nullptr; });
  }
  return !swept.empty();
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
  int widest = 0, lines = 0;
  for (std::size_t start = 0;; ++lines) {
    std::size_t end = text.find('\n', start);
    widest = std::max(widest, lineWidth(points, f, text.substr(start, end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {widest * scale, float(lines + 1) * linePx};
}

TTF_Font* Painter::font(int pointSize) {
  auto it = fonts_.find(pointSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pointSize);
  if (f) fonts_[pointSize] = f;
  return f;
}

// The size a text's font is opened at; 0: not drawn.
int Painter::textPoints(const plat::DrawText& text, float& linePx) {
  linePx = text.screenSpace ? text.lineHeight : text.lineHeight * pixelsPerUnit_;
  if (!(linePx >= 1)) return 0;
  return pointsFor(linePx);
}

Painter::Glyph& Painter::glyph(int pointSize, TTF_Font* f, std::uint32_t codepoint) {
  auto key = std::make_pair(pointSize, codepoint);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph& g = glyphs_[key];
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics32(f, codepoint, &minx, &maxx, &miny, &maxy, &g.advance) != 0) g.advance = 0;
  // A glyph is set as a line of one letter, which starts at the ink when the ink reaches left of the pen.
  g.left = std::min(0, minx);
  if (codepoint != ' ')
    // White, so that one texture takes any tint.
    if (SDL_Surface* s = TTF_RenderGlyph32_Blended(f, codepoint, {255, 255, 255, 255})) {
      g.width = s->w;
      g.height = s->h;
      g.texture = toTexture(renderer_, s);
    }
  return g;
}

// Sets a line with its kerning, the pen starting at 0: `place(glyph, pen)` for each glyph in turn.
// Returns where the pen ends.
template <class Place>
int Painter::setLine(int pointSize, TTF_Font* f, const std::string& line, Place place) {
  int pen = 0;
  std::uint32_t previous = 0;
  for (std::size_t at = 0; at < line.size();) {
    std::uint32_t cp = nextCodepoint(line, at);
    if (cp == '\r') continue;
    if (previous) pen += TTF_GetFontKerningSizeGlyphs32(f, previous, cp);
    previous = cp;
    Glyph& g = glyph(pointSize, f, cp);
    place(g, pen);
    pen += g.advance;
  }
  return pen;
}

int Painter::lineWidth(int pointSize, TTF_Font* f, const std::string& line) {
  return setLine(pointSize, f, line, [](Glyph&, int) {});
}

void Painter::drawText(const plat::DrawText& text) {
  if (text.text.empty()) return;
  SDL_FPoint top = text.screenSpace ? SDL_FPoint{text.anchor.x, text.anchor.y} : toCanvas(text.anchor);
  float linePx = 0;
  int points = textPoints(text, linePx);
  TTF_Font* f = points ? font(points) : nullptr;
  if (!f) return;
  float scale = linePx / float(TTF_FontHeight(f));
  SDL_Color tint = toSdl(text.color);

  std::size_t start = 0;
  for (int row = 0;; ++row) {
    std::size_t end = text.text.find('\n', start);
    std::string line = text.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    float x = top.x;
    if (text.align != plat::TextAlign::Left) {
      float w = lineWidth(points, f, line) * scale;
      x -= text.align == plat::TextAlign::Center ? w / 2 : w;
    }
    float y = top.y + float(row) * linePx;
    setLine(points, f, line, [&](Glyph& g, int pen) {
      if (!g.texture) return;
      SDL_FRect dst{x + float(pen + g.left) * scale, y, g.width * scale, g.height * scale};
      if (!copyFitted(g.fitted, 0, {g.width, g.height}, g.texture, dst, 0, tint, false))
        copy(g.texture, {0, 0, g.width, g.height}, dst, 0, tint);
    });
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

}  // namespace plat::sdl
