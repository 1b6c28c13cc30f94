// The window module: the SDL window and the headless screenshot behind the program's plain interface.
#include "app/window/window_module.h"

#include <exception>

#include "platform/backends/sdl/window.h"

namespace {

class SdlWindow : public marisot::WindowBackend {
 public:
  explicit SdlWindow(const std::filesystem::path& contentDir) : w_(contentDir) {}
  bool poll(plat::FrameInput& in) override { return w_.poll(in); }
  void present(const plat::DrawList& list) override { w_.present(list); }
  plat::AudioOut& audio() override { return w_.audio(); }
  double pace() override { return w_.pace(); }
  bool saveScreenshot(const std::filesystem::path& png) override { return w_.saveScreenshot(png); }
  void openLink(const std::string& kind, const std::string& url) override { w_.openLink(kind, url); }
  void setTargetFrameRate(int fps) override { w_.setTargetFrameRate(fps); }
  void logFrames(std::ostream* out) override { w_.logFrames(out); }

 private:
  plat::sdl::Window w_;
};

class SdlScreenshots : public marisot::ScreenshotWriter {
 public:
  explicit SdlScreenshots(const std::filesystem::path& contentDir) : shots_(contentDir) {}
  bool write(const plat::DrawList& list, const std::filesystem::path& png, std::string* error) override {
    try {
      return shots_.write(list, png, error);
    } catch (const std::exception& e) {
      if (error) *error = e.what();
      return false;
    }
  }

 private:
  plat::sdl::Screenshots shots_;
};

}  // namespace

// Nothing is thrown across the module's edge: a window that cannot start is a message.
extern "C" marisot::WindowBackend* marisot_open_window(const std::filesystem::path& contentDir, std::string* error) {
  try {
    return new SdlWindow(contentDir);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

extern "C" marisot::ScreenshotWriter* marisot_open_screenshots(const std::filesystem::path& contentDir) {
  return new SdlScreenshots(contentDir);  // the canvas itself is made at the first shot
}
