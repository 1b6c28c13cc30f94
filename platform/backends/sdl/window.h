#pragma once
// The window backend: a resizable SDL window that letterboxes the 1280x720 canvas, reads the pointer
// and the back key, plays sound through SDL_mixer and paces frames. This header stays free of SDL, so
// that app/ can use it without seeing SDL.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/sdl/mixer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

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
  void present(const plat::DrawList& list);
  plat::AudioOut& audio() { return mixer_; }
  // Waits out the rest of the frame at the target rate; returns the frame's time in seconds (at most 0.1).
  double pace();

  void openLink(const std::string& kind, const std::string& url) override;
  void setTargetFrameRate(int fps) override;

  // The picture the window shows now (the last presented list), as a PNG.
  bool saveScreenshot(const std::filesystem::path& png);
  std::size_t rasterisedCount() const;

 private:
  struct Pointer;
  void reapChildren();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
  Mixer mixer_;
  std::unique_ptr<Pointer> pointer_;
  plat::DrawList shown_;
  int fps_ = 60;
  std::uint64_t frameStart_ = 0;  // performance counter at the start of this frame
  std::uint64_t nextFrame_ = 0;   // when the next frame is due
  std::vector<int> children_;     // link openers not yet reaped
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

// A headless screenshot. Keeps one canvas for the run, so that repeated shots of a scene rasterise
// nothing again.
bool writeScreenshot(const plat::DrawList& list, const std::filesystem::path& contentDir,
                     const std::filesystem::path& png, std::string* error);

}  // namespace plat::sdl
