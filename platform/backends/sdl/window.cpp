#include "platform/backends/sdl/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <iostream>
#include <stdexcept>

#include "platform/backends/sdl/desktop.h"
#include "platform/backends/sdl/painter.h"

extern char** environ;

namespace plat::sdl {
namespace {

constexpr double kLongestFrame = 0.1;  // a stall (a drag of the window, a debugger) is not a time jump

bool isButton(const SDL_Event& e) {
  return (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.button == SDL_BUTTON_LEFT;
}

}  // namespace

// Pointer events wait here until their frame: one button change a frame, so that a tap whose press and
// release arrive together still gives the game a press frame and then a release frame.
struct Window::Pointer {
  std::deque<SDL_Event> pending;
  plat::Vec2 at;
  bool isDown = false;
};

Window::Window(std::filesystem::path contentDir) : mixer_(contentDir), pointer_(std::make_unique<Pointer>()) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");        // a finger is the pointer
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the click that focuses the window counts
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key reaches the game
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  try {
    desktop::refuseUnseenDriver();
  } catch (...) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw;
  }
  window_ = SDL_CreateWindow("Marisot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kCanvasWidth, kCanvasHeight,
                             SDL_WINDOW_RESIZABLE);
  if (!window_) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot open the window: " + why);
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot create a renderer: " + why);
  }
  // Letterboxes the canvas and maps the pointer back into canvas pixels.
  SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
  try {
    painter_ = std::make_unique<Painter>(renderer_, std::move(contentDir));
  } catch (...) {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw;
  }
  // Only now: creating the renderer may replace the system's window under the SDL one.
  desktop::dress(window_);
  frameStart_ = SDL_GetPerformanceCounter();
  nextFrame_ = frameStart_;
}

Window::~Window() {
  reapChildren();
  painter_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  desktop::undress();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::poll(plat::FrameInput& in) {
  reapChildren();
  in.down = in.up = in.back = false;
  bool closed = false;
  Pointer& p = *pointer_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    desktop::notice(e);
    if (e.type == SDL_QUIT)
      closed = true;
    else if (e.type == SDL_KEYDOWN && !e.key.repeat &&
             (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
      in.back = true;
    else if (e.type == SDL_MOUSEMOTION || isButton(e))
      p.pending.push_back(e);
  }

  bool changed = false;
  while (!p.pending.empty()) {
    const SDL_Event& next = p.pending.front();
    if (next.type == SDL_MOUSEMOTION) {
      p.at = {float(next.motion.x), float(next.motion.y)};
    } else {
      bool press = next.type == SDL_MOUSEBUTTONDOWN;
      if (press != p.isDown) {
        if (changed) break;  // the next frame's
        changed = true;
        p.isDown = press;
        (press ? in.down : in.up) = true;
      }
      p.at = {float(next.button.x), float(next.button.y)};
    }
    p.pending.pop_front();
  }
  closed |= desktop::windowGone();  // destroyed by another program: a quit like any other
  in.pointer = p.at;
  in.held = p.isDown;
  in.quit = closed;
  return !closed;
}

void Window::present(const plat::DrawList& list) {
  painter_->draw(list);
  SDL_RenderPresent(renderer_);
  shown_ = list;
}

double Window::pace() {
  const std::uint64_t freq = SDL_GetPerformanceFrequency();
  const std::uint64_t period = freq / std::uint64_t(fps_);
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (now < nextFrame_) {
    // Sleep whole milliseconds only: the remainder is made up by the next frame's deadline.
    SDL_Delay(Uint32((nextFrame_ - now) * 1000 / freq));
    now = SDL_GetPerformanceCounter();
  }
  double seconds = double(now - frameStart_) / double(freq);
  // Keep the cadence, but after a stall start afresh rather than rush to catch up.
  nextFrame_ = now > nextFrame_ + period ? now + period : nextFrame_ + period;
  frameStart_ = now;
  return std::min(seconds, kLongestFrame);
}

void Window::setTargetFrameRate(int fps) { fps_ = fps > 0 ? std::min(fps, 1000) : 60; }

void Window::openLink(const std::string& kind, const std::string& url) {
  (void)kind;                               // every kind opens the same way on a desktop
  if (url.empty() || url.front() == '-') {  // never an option of xdg-open
    std::cerr << "marisot: refusing to open the link \"" << url << "\"\n";
    return;
  }
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    std::cerr << "marisot: cannot run xdg-open for " << url << ": " << std::strerror(err) << "\n";
    return;
  }
  children_.push_back(pid);
}

void Window::reapChildren() {
  std::erase_if(children_, [](int pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) != 0;  // done, or not ours to wait for any more
  });
}

bool Window::saveScreenshot(const std::filesystem::path& png) {
  // The back buffer is undefined after a present, so draw the shown list again and read it unpresented.
  painter_->draw(shown_);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  int w = std::max(1, int(kCanvasWidth * sx + 0.5f));
  int h = std::max(1, int(kCanvasHeight * sy + 0.5f));
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = shot &&
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
            IMG_SavePNG(shot, png.string().c_str()) == 0;
  if (!ok) std::cerr << "marisot: cannot save the screenshot " << png << ": " << SDL_GetError() << "\n";
  SDL_FreeSurface(shot);
  return ok;
}

std::size_t Window::rasterisedCount() const { return painter_->rasterisedCount(); }

OffscreenCanvas::OffscreenCanvas(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  if (!renderer_) {
    std::string why = SDL_GetError();
    SDL_FreeSurface(surface_);
    throw std::runtime_error("cannot create the software renderer: " + why);
  }
  try {
    painter_ = std::make_unique<Painter>(renderer_, contentDir_);
  } catch (...) {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    throw;
  }
}

OffscreenCanvas::~OffscreenCanvas() {
  painter_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void OffscreenCanvas::draw(const plat::DrawList& list) {
  painter_->draw(list);
  SDL_RenderFlush(renderer_);
}

bool OffscreenCanvas::write(const plat::DrawList& list, const std::filesystem::path& png, std::string* error) {
  draw(list);
  if (IMG_SavePNG(surface_, png.string().c_str()) != 0) {
    if (error) *error = "cannot write " + png.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

std::size_t OffscreenCanvas::rasterisedCount() const { return painter_->rasterisedCount(); }

plat::Vec2 OffscreenCanvas::textExtent(const std::string& text, float linePx) {
  SDL_FPoint size = painter_->textExtent(text, linePx);
  return {size.x, size.y};
}

bool writeScreenshot(const plat::DrawList& list, const std::filesystem::path& contentDir,
                     const std::filesystem::path& png, std::string* error) {
  static std::unique_ptr<OffscreenCanvas> canvas;
  try {
    if (!canvas || canvas->contentDir() != contentDir) {
      canvas.reset();
      canvas = std::make_unique<OffscreenCanvas>(contentDir);
    }
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return canvas->write(list, png, error);
}

}  // namespace plat::sdl
