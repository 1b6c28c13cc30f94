// Draws the game's icon as PNG files for the desktop's icon theme, with the same drawing the window's
// icon uses:  icon_png SIZE OUT.png [SIZE OUT.png ...]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

#include "platform/backends/sdl/desktop.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: icon_png SIZE OUT.png [SIZE OUT.png ...]\n");
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    int size = std::atoi(argv[i]);
    if (size < 1 || size > 1024) {
      std::fprintf(stderr, "icon_png: bad size '%s'\n", argv[i]);
      return 2;
    }
    SDL_Surface* icon = plat::sdl::desktop::drawIcon(size);
    bool ok = icon && IMG_SavePNG(icon, argv[i + 1]) == 0;
    SDL_FreeSurface(icon);
    if (!ok) {
      std::fprintf(stderr, "icon_png: cannot write %s: %s\n", argv[i + 1], SDL_GetError());
      return 1;
    }
  }
  return 0;
}
