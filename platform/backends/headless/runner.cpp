/*
 * Turns the text of an input script into commands and plays them against an engine, one
 * fixed-length frame at a time. Parsing comes first and rejects the whole script at its first bad
 * line, so no command has run when a syntax error is reported. Playing goes through step(), the
 * one place that advances the engine; it fills in the current pointer, while the held button is
 * carried from command to command in `held_`. Once the game quits or the after-frame hook returns
 * false, no further frame runs.
 */
#include "platform/backends/headless/runner.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/number.h"

namespace plat {

namespace {

// Strips carriage returns along with spaces and tabs, so a script with CRLF line ends parses like
// one with LF.
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  // An all-blank string has no first character to keep; passing npos on to substr would throw.
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Like its two siblings below, writes `out` only on success, so a failed parse leaves the caller's
// value as it was.
bool toInt(const std::string& s, int& out) {
  auto v = parseNumber<int>(s);
  if (v) out = *v;
  return bool(v);
}

// A single-precision value, as the store keeps it; one past the float range is no value.
bool toFloat(const std::string& s, float& out) {
  auto v = parseNumber<float>(s);
  if (v) out = *v;
  return bool(v);
}

bool toDouble(const std::string& s, double& out) {
  auto v = parseNumber<double>(s);
  if (v) out = *v;
  return bool(v);
}

}  // namespace

// Blank and comment lines yield no command but are still counted, so the line in each command and
// error matches the script as an editor shows it. Commands parsed before a bad line are dropped
// with it.
Result<std::vector<ScriptCommand>> parseInputScript(std::istream& in, const std::string& name) {
  std::vector<ScriptCommand> out;
  Error error;
  std::string raw;
  int lineNo = 0;
  // Returns false every time, so that `ok = fail(...)` records the message and marks the line bad
  // in one step.
  auto fail = [&](const std::string& msg) {
    error = {name, lineNo, msg};
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = raw;
    // A '#' starts a comment anywhere in the line, so no object name, key or file name in a script
    // can contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;
    // The first space ends the verb and the remainder stays whole, which lets names hold spaces:
    // "tap Play Button" gives the name "Play Button".
    auto sp = line.find(' ');
    std::string verb = line.substr(0, sp);
    std::string rest = sp == std::string::npos ? "" : trim(line.substr(sp + 1));
    ScriptCommand c;
    c.line = lineNo;
    using K = ScriptCommand::Kind;
    auto needName = [&](K k) {
      if (rest.empty()) return fail("'" + verb + "' needs an object name");
      c.kind = k;
      c.name = rest;
      return true;
    };
    // The third word is read only to refuse it: "point 1 2 3" fails. A missing coordinate leaves
    // its string empty.
    auto needPoint = [&](K k) {
      std::istringstream ss(rest);
      std::string xs, ys, extra;
      ss >> xs >> ys >> extra;
      double x, y;
      if (!toDouble(xs, x) || !toDouble(ys, y) || !extra.empty()) return fail("'" + verb + "' needs X Y");
      c.kind = k;
      c.point = {static_cast<float>(x), static_cast<float>(y)};
      return true;
    };
    bool ok = true;
    if (verb == "frames") {
      c.kind = K::Frames;
      if (!toInt(rest, c.count) || c.count < 0) ok = fail("'frames' needs a whole number of frames");
    } else if (verb == "wait") {
      c.kind = K::Wait;
      if (!toDouble(rest, c.seconds) || c.seconds < 0) ok = fail("'wait' needs a number of seconds");
    } else if (verb == "press") {
      ok = needName(K::Press);
    } else if (verb == "release") {
      if (rest.empty())
        c.kind = K::ReleaseHere;
      else
        ok = needName(K::Release);
    } else if (verb == "tap") {
      ok = needName(K::Tap);
    } else if (verb == "hold") {
      // Splits at the last space, since the name may contain some: "hold Big Button 30" is "Big
      // Button" for 30 frames. The count starts at 1 because the frame of the press is part of it.
      auto last = rest.find_last_of(' ');
      if (last == std::string::npos || !toInt(rest.substr(last + 1), c.count) || c.count < 1)
        ok = fail("'hold' needs an object name and a number of frames");
      else {
        c.kind = K::Hold;
        c.name = trim(rest.substr(0, last));
      }
    } else if (verb == "point") {
      ok = needPoint(K::Point);
    } else if (verb == "pressat") {
      ok = needPoint(K::PressAt);
    } else if (verb == "releaseat") {
      ok = needPoint(K::ReleaseAt);
    } else if (verb == "back") {
      c.kind = K::Back;
      if (!rest.empty()) ok = fail("'back' takes nothing more");
    } else if (verb == "pref") {
      auto last = rest.find_last_of(' ');
      if (last == std::string::npos) {
        ok = fail("'pref' needs a key and a value");
      } else {
        c.kind = K::Pref;
        c.name = trim(rest.substr(0, last));
        c.value = rest.substr(last + 1);
        // `f` and `i` are thrown away: this only checks that the value parses. The text itself is
        // kept, and run() parses it again by the same rule, a '.' meaning float and anything else
        // a whole number.
        float f;
        int i;
        bool isFloat = c.value.find('.') != std::string::npos;
        if (c.name.empty() || (isFloat ? !toFloat(c.value, f) : !toInt(c.value, i)))
          ok = fail("'pref' needs a key and a number (a whole number, or a float within the float range)");
      }
    } else if (verb == "load") {
      ok = needName(K::Load);
    } else if (verb == "dump") {
      // The word is taken here, so a script cannot dump an object called "prefs".
      if (rest == "prefs")
        c.kind = K::DumpPrefs;
      else
        ok = needName(K::Dump);
    } else if (verb == "screenshot") {
      c.kind = K::Screenshot;
      c.name = rest;
      if (rest.empty()) ok = fail("'screenshot' needs a file name");
    } else {
      ok = fail("unknown command '" + verb + "'");
    }
    if (!ok) return error;
    out.push_back(c);
  }
  // getline stops the loop both at the end of the input and on a read error; bad() tells the two
  // apart, so a half-read script is not played as a complete one.
  if (in.bad()) return Error{name, lineNo, "cannot be read"};
  return out;
}

Result<std::vector<ScriptCommand>> readInputScript(const std::filesystem::path& file) {
  std::error_code ec;
  // Tested before opening, because on some systems a folder opens as a stream and fails only when
  // read. The `ec` overloads report trouble without throwing.
  if (std::filesystem::is_directory(file, ec)) return Error{file.string(), 0, "is a folder, not an input script"};
  std::ifstream in(file);
  if (!in) return Error{file.string(), 0, std::filesystem::exists(file, ec) ? "cannot be read" : "no such file"};
  return parseInputScript(in, file.string());
}

HeadlessRunner::HeadlessRunner(Engine& engine, int fps, ScreenshotWriter screenshot)
    : engine_(engine), dt_(1.0 / fps), screenshot_(std::move(screenshot)) {
  // Until a command moves it, the pointer rests at the canvas centre, (640, 360).
  pointer_ = {kCanvasWidth / 2.0f, kCanvasHeight / 2.0f};
  engine_.setFrameStep(dt_);
}

void HeadlessRunner::step(FrameInput in) {
  if (ended()) return;  // the run ends with the game's quit, even within a tap or a hold
  in.pointer = pointer_;
  engine_.frame(in, dt_);
  if (afterFrame_ && !afterFrame_(engine_)) stopped_ = true;
}

// Repeats the held state without `down`, so a button pressed earlier stays held across these
// frames but is not pressed anew. Zero or a negative count runs nothing.
void HeadlessRunner::frames(int n) {
  for (int i = 0; i < n && !ended(); ++i) {
    FrameInput in;
    in.held = held_;
    step(in);
  }
}

bool HeadlessRunner::pointAt(const std::string& name) {
  engine_.beginFirstFrame();
  Object* found = nullptr;
  // The walk cannot be stopped from inside, so `!found` keeps the first match. Namesakes that are
  // inactive, destroyed or without a collider are passed over, and a later one can still be
  // chosen.
  engine_.forEachObject([&](Object* o) {
    if (!found && o->name() == name && o->collider && o->activeInHierarchy() && !o->destroyed()) found = o;
  });
  if (!found) return false;
  // The collider's offset is in the object's own space: it goes to world space first, then to
  // canvas pixels.
  Vec3 c = found->transformPoint({found->collider->offset.x, found->collider->offset.y, 0});
  pointer_ = engine_.worldToScreen(c);
  return true;
}

void HeadlessRunner::press() {
  FrameInput in;
  in.down = true;
  in.held = true;
  // Outlives this frame: frames() and the back command report the button as held until release()
  // clears it.
  held_ = true;
  step(in);
}

void HeadlessRunner::release() {
  FrameInput in;
  in.up = true;
  held_ = false;
  step(in);
}

void HeadlessRunner::dump(const std::string& name) {
  engine_.beginFirstFrame();
  Object* o = engine_.findAny(name);
  if (!o) {
    // A missing object is a result to trace, not an error, so a script can show that something is
    // gone.
    engine_.traceEvent("dump", {{"name", name}, {"exists", false}});
    return;
  }
  std::vector<std::pair<std::string, Json>> f = {{"name", name},
                                                 {"exists", true},
                                                 {"active", o->activeInHierarchy()},
                                                 {"position", o->position()},
                                                 {"localPosition", o->localPosition()},
                                                 {"scale", o->localScale()}};
  if (o->text) {
    f.push_back({"text", o->text->text});
    f.push_back({"fontSize", o->text->fontSize});
    f.push_back({"textColor", o->text->color});
  }
  if (o->sprite) {
    f.push_back({"sprite", o->sprite->picture});
    f.push_back({"color", o->sprite->color});
    f.push_back({"materialColor", o->sprite->material});
  }
  f.push_back({"collider", bool(o->collider)});
  if (o->audio) f.push_back({"volume", o->audio->volume()});
  engine_.traceFields("dump", f);
}

void HeadlessRunner::dumpPrefs() {
  std::vector<std::pair<std::string, Json>> values;
  // Each branch is wrapped in Json because the conditional operator would otherwise bring both
  // numbers to one type, and whole numbers would be traced as floats.
  for (auto& [k, v] : engine_.prefs().values()) values.push_back({k, v.isFloat ? Json(v.f) : Json(v.i)});
  engine_.traceEvent("prefs", {{"values", Json::object(values)}});
}

int HeadlessRunner::run(const std::vector<ScriptCommand>& commands, const std::string& scriptName, std::ostream& err) {
  using K = ScriptCommand::Kind;
  auto noObject = [&](const ScriptCommand& c) {
    err << scriptName << ":" << c.line << ": no active object named '" << c.name << "' with a collider\n";
    return 2;
  };
  for (auto& c : commands) {
    // A quit by the game is a normal end: the remaining commands are skipped and the result is
    // still 0.
    if (ended()) break;
    switch (c.kind) {
      case K::Frames:
        frames(c.count);
        break;
      case K::Wait: {
        // Before frame 1 has run no game time has passed, even when the first scene is already loaded.
        auto now = [&] { return engine_.firstFramePending() ? 0.0 : engine_.time(); };
        // The small tolerance absorbs rounding in the summed frame times. At 50 fps, "wait 0.1" is
        // five frames of 0.02; a sum a hair below 0.1 must not cost a sixth.
        double end = now() + c.seconds;
        while (now() + 1e-7 < end && !ended()) frames(1);
        break;
      }
      case K::Press:
        if (!pointAt(c.name)) return noObject(c);
        press();
        break;
      case K::Release:
        if (!pointAt(c.name)) return noObject(c);
        release();
        break;
      case K::ReleaseHere:
        release();
        break;
      case K::Tap:
        if (!pointAt(c.name)) return noObject(c);
        press();
        // Looks the object up again, since the frame of the press may have moved it. If that frame
        // removed or deactivated it, the command fails.
        if (!pointAt(c.name)) return noObject(c);
        release();
        break;
      case K::Hold:
        if (!pointAt(c.name)) return noObject(c);
        press();
        // press() has already run one held frame. "hold X 3" is thus the press, two more held
        // frames, then the release in a fourth.
        frames(c.count - 1);
        if (!pointAt(c.name)) return noObject(c);
        release();
        break;
      case K::Point:
        engine_.beginFirstFrame();  // the point is in the first scene's view
        pointer_ = engine_.worldToScreen({c.point.x, c.point.y, 0});
        break;
      case K::PressAt:
        engine_.beginFirstFrame();
        pointer_ = engine_.worldToScreen({c.point.x, c.point.y, 0});
        press();
        break;
      case K::ReleaseAt:
        engine_.beginFirstFrame();
        pointer_ = engine_.worldToScreen({c.point.x, c.point.y, 0});
        release();
        break;
      case K::Back: {
        FrameInput in;
        in.back = true;
        in.held = held_;
        step(in);
        break;
      }
      case K::Pref: {
        // Runs no frame and does not begin the first one, so preferences at the top of a script
        // are set before the first scene starts.
        float f = 0;
        int i = 0;
        if (c.value.find('.') != std::string::npos && toFloat(c.value, f))
          engine_.prefs().setFloat(c.name, f);
        else if (toInt(c.value, i))
          engine_.prefs().setInt(c.name, i);
        break;
      }
      case K::Load:
        // The title's start-up runs first, in a frame of its own.
        if (engine_.frameNumber() == 0 || engine_.firstFramePending()) frames(1);
        if (!engine_.content().hasScene(c.name)) {
          err << scriptName << ":" << c.line << ": no scene named '" << c.name << "'\n";
          return 2;
        }
        // A load costs one frame, or two when the start-up frame above was still due.
        engine_.loadScene(c.name);
        frames(1);
        break;
      case K::Dump:
        dump(c.name);
        break;
      case K::DumpPrefs:
        dumpPrefs();
        break;
      case K::Screenshot: {
        engine_.beginFirstFrame();
        std::string why;
        // The writer is an empty function by default, and calling that would throw. The check
        // comes only when the command is reached, after the earlier ones have played.
        if (!screenshot_) {
          err << scriptName << ":" << c.line << ": screenshots are not available in this build\n";
          return 2;
        }
        if (!screenshot_(engine_.drawList(), c.name, &why)) {
          err << scriptName << ":" << c.line << ": screenshot failed: " << why << "\n";
          return 2;
        }
        break;
      }
    }
  }
  return 0;
}

}  // namespace plat
