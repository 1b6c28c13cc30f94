#pragma once
// The window backend as the program sees it. It lives in a module of its own (marisot-window.so,
// beside the program), loaded only for a window or a screenshot, so that a headless run never loads
// SDL, its renderers, sound and fonts.
#include <filesystem>
#include <iosfwd>
#include <string>

#include "platform/backend.h"

namespace marisot {

class WindowBackend : public plat::Services {
 public:
  // Pumps the events and fills this frame's input. False once the window has been closed.
  virtual bool poll(plat::FrameInput& in) = 0;
  virtual void present(const plat::DrawList& list) = 0;
  virtual plat::AudioOut& audio() = 0;
  // Waits out the rest of the frame; returns the frame's time in seconds.
  virtual double pace() = 0;
  virtual bool saveScreenshot(const std::filesystem::path& png) = 0;
  // Where each frame's start, end and whether it presented are written (the benchmark reads them).
  virtual void logFrames(std::ostream* out) = 0;
};

// Headless screenshots: the canvas is made at the first shot and freed with this object.
class ScreenshotWriter {
 public:
  virtual ~ScreenshotWriter() = default;
  virtual bool write(const plat::DrawList& list, const std::filesystem::path& png, std::string* error) = 0;
};

// What the module offers, by these names.
using OpenWindowFn = WindowBackend* (*)(const std::filesystem::path& contentDir, std::string* error);
using OpenScreenshotsFn = ScreenshotWriter* (*)(const std::filesystem::path& contentDir);
inline constexpr const char* kOpenWindow = "marisot_open_window";
inline constexpr const char* kOpenScreenshots = "marisot_open_screenshots";
inline constexpr const char* kWindowModule = "marisot-window.so";

}  // namespace marisot
