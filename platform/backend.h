#pragma once
// What a backend (a window with sound, or the headless runner) gives the platform core and takes from
// it. The core builds a draw list and a stream of audio calls; it never touches a window or a device.
#include <array>
#include <string>
#include <vector>

#include "platform/math.h"

namespace plat {

// The canvas every backend draws into; the window letterboxes it.
inline constexpr int kCanvasWidth = 1280;
inline constexpr int kCanvasHeight = 720;

// Pointer state of one frame, in canvas pixels (origin top left, y down).
struct FrameInput {
  Vec2 pointer;
  bool down = false;  // the button went down this frame
  bool held = false;  // the button is down this frame (the frame of the press included)
  bool up = false;    // the button went up this frame
  bool back = false;  // the back key went down this frame
  bool quit = false;  // the window was closed
};

enum class TextAlign { Left, Center, Right };

// A textured quad. Corners in world units: bottom left, bottom right, top right, top left.
// An empty picture draws the quad in plain colour.
struct DrawQuad {
  std::string picture;
  std::array<Vec2, 4> corners;
  Color color;
};

// A text label: lines split at '\n'. `anchor` is the world point of the top of the first line, at its
// left, centre or right edge by `align`; `lineHeight` is the world height of one line.
struct DrawText {
  std::string text;  // UTF-8
  Vec2 anchor;
  float lineHeight = 0.5f;
  Color color;
  TextAlign align = TextAlign::Left;
  bool screenSpace = false;  // immediate-mode label: anchor and lineHeight in canvas pixels
};

struct DrawItem {
  enum class Kind { Quad, Text } kind = Kind::Quad;
  DrawQuad quad;
  DrawText text;
};

// One frame's picture, back to front.
struct DrawList {
  Vec2 cameraCenter;
  float cameraHalfHeight = 5;  // orthographic size: half the view's height in world units
  Color clear{0, 0, 0, 1};
  std::vector<DrawItem> items;
};

// Sound output. A source is one object's audio source, known by a number the core hands out.
// Volumes are within 0 and 1; the listener volume scales everything.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  virtual void oneShot(int source, const std::string& clip, float volume) = 0;
  virtual void play(int source, const std::string& clip, bool loop, float volume) = 0;
  virtual void stop(int source) = 0;  // stops the source's one-shots too
  virtual void setVolume(int source, float volume) = 0;
  virtual void setListenerVolume(float volume) = 0;
  virtual void release(int source) = 0;  // the source's object is gone
};

class SilentAudio : public AudioOut {
 public:
  void oneShot(int, const std::string&, float) override {}
  void play(int, const std::string&, bool, float) override {}
  void stop(int) override {}
  void setVolume(int, float) override {}
  void setListenerVolume(float) override {}
  void release(int) override {}
};

// Things a running game asks of the machine around it.
class Services {
 public:
  virtual ~Services() = default;
  virtual void openLink(const std::string& kind, const std::string& url) = 0;
  virtual void setTargetFrameRate(int fps) = 0;
};

}  // namespace plat
