#include "platform/backends/sdl/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <iostream>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "platform/backends/sdl/desktop.h"
#include "platform/backends/sdl/painter.h"

extern char** environ;

namespace plat::sdl {
namespace {

constexpr double kLongestFrame = 0.1;  // a stall (a drag of the window, a debugger) is not a time jump
// Rasterised pictures kept: a scene's backgrounds, sprites and the overlay's, with room for the next.
constexpr std::size_t kPictureBudget = 40u << 20;
constexpr int kOwnMapping = 256 << 10;
constexpr double kUploadSeconds = 0.006;     // of a frame, for pictures made in the background
constexpr std::uint64_t kUnusedTicks = 120;  // a picture not drawn for two seconds goes: another scene's
constexpr int kFramesUnpumped = 30;          // at rest the events are pumped only when some come, or after this

bool isButton(const SDL_Event& e) {
  return (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.button == SDL_BUTTON_LEFT;
}

}  // namespace

// Pointer events wait here until their frame: one button change a frame, so that a tap whose press and
// release arrive together still gives the game a press frame and then a release frame.
struct Window::Pointer {
  std::deque<SDL_Event> pending;
  std::vector<SDL_Event> early;  // taken off the queue while the window waited for the frame
  plat::Vec2 at;
  bool isDown = false;
};

Window::Window(std::filesystem::path contentDir) : mixer_(contentDir), pointer_(std::make_unique<Pointer>()) {
  // Pictures and songs are large blocks made and freed scene by scene: give each its own mapping, so
  // that a freed one goes back to the system instead of staying in the heap.
  mallopt(M_MMAP_THRESHOLD, kOwnMapping);
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");        // a finger is the pointer
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the click that focuses the window counts
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key reaches the game
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The software renderer's picture goes to the screen through the X server's shared memory: a GL
  // texture in between (SDL's default on Linux) would bring the GL driver back.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
  try {
    createRenderer();
    Painter::Options options;
    options.background = true;
    options.pictureBudget = kPictureBudget;
    options.unusedTicks = kUnusedTicks;
    options.fit = software_;
    painter_ = std::make_unique<Painter>(renderer_, std::move(contentDir), options);
  } catch (...) {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw;
  }
  // Only now: creating the renderer may replace the system's window under the SDL one.
  desktop::dress(window_);
  frameStart_ = SDL_GetPerformanceCounter();
  nextFrame_ = frameStart_;
}

// The software renderer first: it draws exactly what a headless screenshot shows, keeps the picture
// on the window's surface between frames, and can show a changed part alone. SDL_RENDER_DRIVER
// chooses another; any other renderer redraws the whole canvas whenever something changed.
void Window::createRenderer() {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (!asked || !*asked || std::strcmp(asked, "software") == 0)
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  // Letterboxes the canvas and maps the pointer back into canvas pixels.
  SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
}

Window::~Window() {
  reapChildren();
  painter_.reset();  // its textures and its worker before the renderer
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  desktop::undress();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  desktop::forget();
}

void Window::handleWindowEvent(const SDL_Event& e) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      wholeNeeded_ = true;
      break;
    default:
      break;
  }
}

bool Window::poll(plat::FrameInput& in) {
  reapChildren();
  if (mixer_.update()) returnFreedMemory_ = true;
  in.down = in.up = in.back = false;
  bool closed = false;
  Pointer& p = *pointer_;
  auto take = [&](const SDL_Event& e) {
    desktop::notice(e);
    if (e.type == SDL_QUIT)
      closed = true;
    else if (e.type == SDL_WINDOWEVENT)
      handleWindowEvent(e);
    else if (e.type == SDL_KEYDOWN && !e.key.repeat &&
             (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
      in.back = true;
    else if (e.type == SDL_MOUSEMOTION || isButton(e))
      p.pending.push_back(e);
  };
  for (const SDL_Event& e : p.early) take(e);
  p.early.clear();
  SDL_Event e;
  if (queueCurrent_)
    ++framesUnpumped_;
  else
    pumpEvents();
  queueCurrent_ = false;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) take(e);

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

bool Window::present(const plat::DrawList& list) {
  if (painter_->tick()) returnFreedMemory_ = true;
  if (returnFreedMemory_) {
    // Pictures and songs are made on other threads, whose malloc arenas keep freed pages otherwise.
    malloc_trim(0);
    returnFreedMemory_ = false;
  }
  // Pictures made in the background since the last frame show wherever they are drawn.
  bool arrived = painter_->adoptFinished(kUploadSeconds);
  std::optional<std::vector<Rect>> areas;
  if (!wholeNeeded_ && !arrived && software_)
    areas = damage(shown_, list, [&](const plat::DrawItem& item) { return painter_->bounds(list, item); });
  else if (!wholeNeeded_ && !arrived && !painter_->incomplete())
    areas = damage(shown_, list, [](const plat::DrawItem&) { return Rect{0, 0, kCanvasWidth, kCanvasHeight}; });
  presented_ = false;
  if (areas && areas->empty()) {  // the same picture: present nothing
    painter_->touch(list);
    return false;
  }
  if (areas && software_)
    showAreas(list, *areas);
  else
    showWhole(list);
  shown_ = list;
  wholeNeeded_ = false;
  presented_ = true;
  return true;
}

void Window::showWhole(const plat::DrawList& list) {
  painter_->draw(list);
  SDL_RenderPresent(renderer_);
}

// Redraws the areas on the window's surface and sends only them to the screen.
void Window::showAreas(const plat::DrawList& list, const std::vector<Rect>& areas) {
  painter_->draw(list, &areas);
  SDL_RenderFlush(renderer_);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  float scale = std::min(w / float(kCanvasWidth), h / float(kCanvasHeight));
  float left = (w - kCanvasWidth * scale) / 2, top = (h - kCanvasHeight * scale) / 2;
  std::vector<SDL_Rect> out;
  for (const Rect& r : areas) {
    int x0 = std::max(0, int(std::floor(left + r.x * scale)) - 1);
    int y0 = std::max(0, int(std::floor(top + r.y * scale)) - 1);
    int x1 = std::min(w, int(std::ceil(left + (r.x + r.w) * scale)) + 1);
    int y1 = std::min(h, int(std::ceil(top + (r.y + r.h) * scale)) + 1);
    if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  if (!out.empty() && SDL_UpdateWindowSurfaceRects(window_, out.data(), int(out.size())) != 0)
    SDL_RenderPresent(renderer_);  // the whole surface, then
}

void Window::logFrame(std::uint64_t now) {
  using namespace std::chrono;
  // Performance counter ticks are the monotonic clock's, in another unit: log in the clock's nanoseconds.
  const double freq = double(SDL_GetPerformanceFrequency());
  const std::int64_t clock = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
  const std::int64_t start = clock - std::int64_t(double(now - frameStart_) * 1e9 / freq);
  // Formatted by hand: the stream's number formatting showed in the profile of a frame at rest.
  char line[64];
  char* end = std::to_chars(line, line + 24, start).ptr;
  *end++ = ' ';
  end = std::to_chars(end, end + 24, clock).ptr;
  *end++ = ' ';
  *end++ = presented_ ? '1' : '0';
  *end++ = '\n';
  frameLog_->write(line, end - line);
}

double Window::pace() {
  const std::uint64_t freq = SDL_GetPerformanceFrequency();
  const std::uint64_t period = freq / std::uint64_t(fps_);
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (frameLog_) logFrame(now);
  // Sleep on the event queue until the frame is due; a press, a key or a close wakes the game at once.
  bool early = false;
  while (now < nextFrame_) {
    int ms = int((nextFrame_ - now) * 1000 / freq);  // whole milliseconds; the next deadline makes up the rest
    if (ms == 0) break;
    early = waitForEvent(ms);
    now = SDL_GetPerformanceCounter();
    if (early) break;
  }
  double seconds = double(now - frameStart_) / double(freq);
  // Keep the cadence, but after a stall (or an early wake) start afresh rather than rush to catch up.
  nextFrame_ = early || now > nextFrame_ + period ? now + period : nextFrame_ + period;
  frameStart_ = now;
  return std::min(seconds, kLongestFrame);
}

namespace {

bool urgent(const SDL_Event& e) {
  return e.type == SDL_QUIT || e.type == SDL_KEYDOWN || isButton(e) ||
         (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED);
}

}  // namespace

// Waits up to `ms` for events; true when one that should not wait for the frame came.
bool Window::waitForEvent(int ms) {
  int fd = desktop::eventFd();
  if (fd < 0) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, ms)) return false;
    pointer_->early.push_back(e);
    return urgent(e);
  }
  // A frame that sent the display nothing (it presented nothing) got no replies, so no events were read
  // ahead of the socket: what SDL holds is all there is, and the socket tells of anything new. A pump
  // now and then keeps SDL's own upkeep (the screensaver, a quit by signal) going.
  bool readAhead = presented_ || framesUnpumped_ >= kFramesUnpumped;
  if (urgentQueued(readAhead)) return true;
  pollfd x{fd, POLLIN, 0};
  if (::poll(&x, 1, ms) == 0) {
    // Nothing came from the display: the frame needs no pump of its own.
    queueCurrent_ = true;
    return false;
  }
  return urgentQueued(true);
}

void Window::pumpEvents() {
  SDL_PumpEvents();
  framesUnpumped_ = 0;
}

bool Window::urgentQueued(bool pump) {
  if (pump) pumpEvents();
  SDL_Event queued[32];
  int n = SDL_PeepEvents(queued, 32, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (int i = 0; i < n; ++i)
    if (urgent(queued[i])) return true;
  return false;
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
  // The back buffer is undefined after a present, so draw the shown list again (with every picture
  // made) and read it unpresented.
  painter_->finishPending();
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
    Painter::Options options;
    options.fit = true;  // as the window draws
    painter_ = std::make_unique<Painter>(renderer_, contentDir_, options);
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

Screenshots::Screenshots(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

Screenshots::~Screenshots() = default;

bool Screenshots::write(const plat::DrawList& list, const std::filesystem::path& png, std::string* error) {
  try {
    if (!canvas_) canvas_ = std::make_unique<OffscreenCanvas>(contentDir_);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return canvas_->write(list, png, error);
}

}  // namespace plat::sdl
