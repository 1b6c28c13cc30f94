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

 private:
  plat::sdl::Window w_;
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

extern "C" bool marisot_write_screenshot(const plat::DrawList& list, const std::filesystem::path& contentDir,
                                         const std::filesystem::path& png, std::string* error) {
  try {
    return plat::sdl::writeScreenshot(list, contentDir, png, error);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}
