#pragma once
// The window backend: a resizable SDL window that letterboxes the 1280x720 canvas, reads the pointer
// and the back key, plays sound through SDL_mixer and paces frames. It draws with SDL's software
// renderer (on a machine without a GPU a GL driver only adds its own cost) and redraws only what
// changed, so that a picture at rest costs next to nothing. This header stays free of SDL, so
// that app/ can use it without seeing SDL.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/sdl/damage.h"
#include "platform/backends/sdl/mixer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace plat::sdl {

class Painter;

class Window : public plat::Services {
 public:
  // Throws std::runtime_error naming what could not start (video, window, renderer, font).
  explicit Window(std::filesystem::path contentDir);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pumps the events and fills this frame's input. False once the window has been closed.
  bool poll(plat::FrameInput& in);
  // Shows the list. Only what changed since the last list shown is redrawn; an unchanged list presents
  // nothing. True if something was presented.
  bool present(const plat::DrawList& list);
  plat::AudioOut& audio() { return mixer_; }
  // Waits out the rest of the frame at the target rate, waking early for a press, a key or a close;
  // returns the frame's time in seconds (at most 0.1).
  double pace();

  void openLink(const std::string& kind, const std::string& url) override;
  void setTargetFrameRate(int fps) override;

  // The picture the window shows now (the last presented list, with every picture made), as a PNG.
  bool saveScreenshot(const std::filesystem::path& png);
  std::size_t rasterisedCount() const;
  // Where each frame's start, end and whether it presented are written, for the benchmark.
  void logFrames(std::ostream* out) { frameLog_ = out; }

 private:
  struct Pointer;
  void createRenderer();
  void showWhole(const plat::DrawList& list);
  void showAreas(const plat::DrawList& list, const std::vector<Rect>& areas);
  void handleWindowEvent(const SDL_Event& e);
  bool waitForEvent(int ms);
  void pumpEvents();
  // Whether SDL's queue holds an event that should not wait for the frame; `pump` first.
  bool urgentQueued(bool pump);
  void logFrame(std::uint64_t now);
  void reapChildren();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;  // SDL's software renderer: the window's surface keeps the picture between frames
  std::unique_ptr<Painter> painter_;
  Mixer mixer_;
  std::unique_ptr<Pointer> pointer_;
  plat::DrawList shown_;
  bool wholeNeeded_ = true;  // nothing shown yet, or the window was exposed or resized
  bool presented_ = false;   // this frame presented
  bool returnFreedMemory_ = false;
  bool queueCurrent_ = false;  // no event came since the last pump: this frame needs none
  int framesUnpumped_ = 0;
  int fps_ = 60;
  std::uint64_t frameStart_ = 0;  // performance counter at the start of this frame
  std::uint64_t nextFrame_ = 0;   // when the next frame is due
  std::vector<int> children_;     // link openers not yet reaped
  std::ostream* frameLog_ = nullptr;
};

// Draws lists into a 1280x720 picture in memory with SDL's software renderer. Needs no display and no
// video subsystem. Keeps its pictures and text between calls, like the window does.
class OffscreenCanvas {
 public:
  explicit OffscreenCanvas(std::filesystem::path contentDir);  // throws std::runtime_error
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  void draw(const plat::DrawList& list);
  bool write(const plat::DrawList& list, const std::filesystem::path& png, std::string* error);
  std::size_t rasterisedCount() const;
  // The canvas pixels `text` covers when drawn `linePx` high, with the font the canvas draws with.
  plat::Vec2 textExtent(const std::string& text, float linePx);
  const std::filesystem::path& contentDir() const { return contentDir_; }

 private:
  std::filesystem::path contentDir_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
};

// Headless screenshots. The canvas is made at the first shot and kept by its owner, so that repeated
// shots of a scene rasterise nothing again and its renderer goes before SDL does.
class Screenshots {
 public:
  explicit Screenshots(std::filesystem::path contentDir);
  ~Screenshots();
  Screenshots(const Screenshots&) = delete;
  Screenshots& operator=(const Screenshots&) = delete;

  bool write(const plat::DrawList& list, const std::filesystem::path& png, std::string* error);

 private:
  std::filesystem::path contentDir_;
  std::unique_ptr<OffscreenCanvas> canvas_;
};

}  // namespace plat::sdl
