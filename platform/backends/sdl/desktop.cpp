#include "platform/backends/sdl/desktop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#ifdef MARISOT_X11
#include <X11/Xatom.h>
#endif

namespace plat::sdl::desktop {

// The icon's SVG, embedded at build time from packaging/marisot.svg.
extern const char kIconSvg[];

void refuseUnseenDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string_view name = driver ? driver : "";
  if (name != "offscreen" && name != "dummy") return;
  // Asked for by name, alone or in SDL's comma-separated list of drivers to try.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  for (std::string_view list = asked ? asked : ""; !list.empty();) {
    std::string_view one = list.substr(0, list.find(','));
    if (one.size() == name.size() && SDL_strncasecmp(one.data(), driver, one.size()) == 0) return;
    list.remove_prefix(std::min(list.size(), one.size() + 1));
  }
  throw std::runtime_error("no display to show the window on (SDL fell back to its '" + std::string(name) +
                           "' video driver); set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER=" + std::string(name) +
                           " to play unseen");
}

SDL_Surface* drawIcon(int size) {
  SDL_RWops* rw = SDL_RWFromConstMem(kIconSvg, int(std::strlen(kIconSvg)));
  SDL_Surface* drawn = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!drawn) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(drawn);
  return argb;
}

#ifdef MARISOT_X11
namespace {

// Xlib reports an error through one process-wide handler, whose default ends the process. Once another
// program destroys the window, every call SDL still makes on it fails (BadWindow, BadDrawable, GLX's
// own codes) until the DestroyNotify event is read: errors naming the dressed window are expected and
// dropped, and those that say it no longer exists mark it gone. Every other error goes on to the
// handler that was there before.
struct Watch {
  Display* display = nullptr;
  Window window = 0;
  bool gone = false;
  XErrorHandler previous = nullptr;
};
Watch watch;

// SDL gives the window one icon; a desktop picks from several sizes (taskbar, switcher, title bar).
void setIconSizes(Display* display, Window window) {
  std::vector<unsigned long> data;  // format-32 properties are longs to Xlib
  for (int size : {16, 24, 32, 48, 64, 128}) {
    SDL_Surface* icon = drawIcon(size);
    if (!icon) return;
    data.push_back(unsigned(size));
    data.push_back(unsigned(size));
    for (int y = 0; y < size; ++y) {
      auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(icon->pixels) + y * icon->pitch);
      data.insert(data.end(), row, row + size);  // ARGB, as the property wants
    }
    SDL_FreeSurface(icon);
  }
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
  XFlush(display);
}

int onXError(Display* display, XErrorEvent* error) {
  if (watch.window && error->resourceid == watch.window) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) watch.gone = true;
    return 0;
  }
  return watch.previous ? watch.previous(display, error) : 0;
}

}  // namespace
#endif

void dress(SDL_Window* window) {
#ifdef MARISOT_X11
  // The watch comes first: from here on the window may be gone at any call.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    watch.display = info.info.x11.display;
    watch.window = info.info.x11.window;
    watch.gone = false;
    XErrorHandler before = XSetErrorHandler(onXError);
    if (before != onXError) watch.previous = before;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
#endif
  if (SDL_Surface* icon = drawIcon(64)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
#ifdef MARISOT_X11
  if (watch.display) setIconSizes(watch.display, watch.window);
#endif
}

void notice(const SDL_Event& e) {
#ifdef MARISOT_X11
  if (watch.window && e.type == SDL_SYSWMEVENT && e.syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == watch.window) watch.gone = true;
  }
#else
  (void)e;
#endif
}

bool windowGone() {
#ifdef MARISOT_X11
  return watch.gone;
#else
  return false;
#endif
}

int eventFd() {
#ifdef MARISOT_X11
  return watch.display && !watch.gone ? ConnectionNumber(watch.display) : -1;
#else
  return -1;
#endif
}

void undress() {
#ifdef MARISOT_X11
  if (!watch.display) return;
  XSync(watch.display, False);  // the replies to the window's destruction arrive while expected
  watch.display = nullptr;      // closed with SDL's video, next
#endif
}

void forget() {
#ifdef MARISOT_X11
  if (!watch.window) return;
  XErrorHandler mine = XSetErrorHandler(watch.previous);
  if (mine != onXError) XSetErrorHandler(mine);  // someone came after us: leave theirs
  watch = Watch{};
#endif
}

}  // namespace plat::sdl::desktop
