// Checks pixels of a PNG, so that a test can tell a real screenshot from a blank one.
//   png_probe FILE [at X Y R G B]... [in X0 Y0 X1 Y1 R G B]... [same OTHER]...
// "at": that pixel has about that colour; "in": some pixel of that box has; "same": OTHER has exactly
// these colours. Exit 0 when all hold.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

SDL_Surface* load(const char* file) {
  SDL_Surface* loaded = IMG_Load(file);
  if (!loaded) {
    std::fprintf(stderr, "png_probe: cannot read %s: %s\n", file, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return s;
}

// How many pixels differ in colour (a window's picture has no alpha of its own), or -1 when the sizes do.
long differing(const SDL_Surface* a, const SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return -1;
  long count = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x)
      count += std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * 4,
                           static_cast<const Uint8*>(b->pixels) + y * b->pitch + x * 4, 3) != 0;
  return count;
}

constexpr int kTolerance = 40;  // per channel: antialiasing and colour rounding

struct Rgb {
  int r, g, b;
};

bool near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance && std::abs(a.b - b.b) <= kTolerance;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: png_probe FILE [at X Y R G B]... [in X0 Y0 X1 Y1 R G B]... [same OTHER]...\n");
    return 2;
  }
  SDL_Surface* s = load(argv[1]);
  if (!s) return 1;
  auto pixel = [&](int x, int y) {
    auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return Rgb{p[0], p[1], p[2]};
  };
  std::vector<std::string> a(argv + 2, argv + argc);
  auto num = [&](std::size_t i) { return i < a.size() ? std::atoi(a[i].c_str()) : -1; };
  int failures = 0;
  std::size_t i = 0;
  while (i < a.size()) {
    if (a[i] == "same" && i + 1 < a.size()) {
      SDL_Surface* other = load(a[i + 1].c_str());
      long count = other ? differing(s, other) : -1;
      if (count != 0) {
        std::fprintf(stderr, "png_probe: %s is not %s's picture (%s)\n", a[i + 1].c_str(), argv[1],
                     count < 0 ? "another size, or unreadable" : (std::to_string(count) + " pixels differ").c_str());
        ++failures;
      }
      SDL_FreeSurface(other);
      i += 2;
      continue;
    }
    bool box = a[i] == "in";
    if (!box && a[i] != "at") {
      std::fprintf(stderr, "png_probe: unknown check '%s'\n", a[i].c_str());
      return 2;
    }
    int x0 = num(i + 1), y0 = num(i + 2), x1 = box ? num(i + 3) : x0, y1 = box ? num(i + 4) : y0;
    std::size_t c = i + (box ? 5 : 3);
    Rgb want{num(c), num(c + 1), num(c + 2)};
    i = c + 3;
    if (x0 < 0 || y0 < 0 || x1 >= s->w || y1 >= s->h || x1 < x0 || y1 < y0) {
      std::fprintf(stderr, "png_probe: box %d,%d..%d,%d is outside the %dx%d picture\n", x0, y0, x1, y1, s->w, s->h);
      return 2;
    }
    bool found = false;
    for (int y = y0; y <= y1 && !found; ++y)
      for (int x = x0; x <= x1 && !found; ++x) found = near(pixel(x, y), want);
    if (!found) {
      Rgb got = pixel(x0, y0);
      std::fprintf(stderr, "png_probe: no colour %d,%d,%d at %d,%d..%d,%d (the first pixel is %d,%d,%d)\n", want.r,
                   want.g, want.b, x0, y0, x1, y1, got.r, got.g, got.b);
      ++failures;
    }
  }
  SDL_FreeSurface(s);
  return failures ? 1 : 0;
}
