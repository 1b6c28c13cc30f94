/*
 * Turns the YAML files of a content folder into descriptions of scenes, templates and settings,
 * and finds and measures the pictures and sounds they name. A name is resolved to a path, the file
 * is loaded, and one object parser, shared by scenes, blocks and templates, builds the
 * descriptions. In play the first problem throws and finished results are cached; a review passes
 * a list of problems instead, reads on past most of them and caches no scene or template. A scene
 * takes its blocks first, then its own objects, then its patches, because patches look objects up
 * by name.
 */
#include "platform/content.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/synth/synth.h"
#include "platform/yaml_reader.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

std::string formatNumber(float f) { return std::to_string(static_cast<long>(f)); }

// Accepts the three lower-case words only. r.fail throws, which is why no value is returned after
// it.
TextAlign alignOf(const Reader& r, const YamlNode& n) {
  std::string s = r.str(n);
  if (s == "left") return TextAlign::Left;
  if (s == "center") return TextAlign::Center;
  if (s == "right") return TextAlign::Right;
  r.fail(n, "align is left, center or right, not '" + s + "'");
}

// Bounds far beyond the game's own content (its busiest emitter makes 60 particles a second, its
// largest picture is 1778 px wide, its longest song lasts minutes), so that a typing slip cannot hang
// a run or fill the memory. Each is checked by the loader, so --check-content reports it.
constexpr std::size_t kMaxObjects = 5000;    // in one scene or template, blocks and children included
constexpr float kMaxParticleRate = 1000;     // a second
constexpr float kMaxParticleLifetime = 60;   // seconds
constexpr float kMaxParticlesAlive = 10000;  // rate times lifetime
constexpr float kMaxPicturePixels = 8192;    // a side
// 64 shifted left by 20 bits is 67,108,864 bytes.
constexpr std::uintmax_t kMaxWavBytes = 64u << 20;

// Checks an emitter once all its keys are read, so defaults count as well as given values. The
// ranges are written as a negated "inside" test because a NaN fails every comparison and is
// refused that way. The product needs its own test: 1000 a second for 60 seconds passes both
// ranges but would keep 60,000 alive, over the 10,000 allowed.
void limitParticles(const Reader& r, const YamlNode& n, const ParticleEmitter& pe) {
  if (!(pe.rate >= 0 && pe.rate <= kMaxParticleRate))
    r.fail(n["rate"], "a particle rate is 0 to " + formatNumber(kMaxParticleRate) + " a second");
  if (!(pe.lifetime >= 0 && pe.lifetime <= kMaxParticleLifetime))
    r.fail(n["lifetime"], "a particle lifetime is 0 to " + formatNumber(kMaxParticleLifetime) + " seconds");
  if (pe.rate * pe.lifetime > kMaxParticlesAlive)
    r.fail(n, "rate times lifetime keeps more than " + formatNumber(kMaxParticlesAlive) + " particles alive");
}

}  // namespace

// ---------------------------------------------------------------- names and paths

Content::Content(fs::path dir, fs::path fallback) : dir_(std::move(dir)), fallback_(std::move(fallback)) {}

// Looks in the main folder first and in the fallback only for a file the main one lacks. When
// neither has it the main path comes back, so error messages name the folder the run was given.
fs::path Content::locate(const fs::path& relative) const {
  // A name from a file may be anything (too long for a path, say): it is looked for, never thrown on.
  std::error_code ec;
  fs::path p = dir_ / relative;
  if (fallback_.empty() || fs::exists(p, ec)) return p;
  fs::path f = fallback_ / relative;
  return fs::exists(f, ec) ? f : p;
}

// The limit is 120 bytes, not characters. Neither a dot nor a slash passes, so a name cannot carry
// an extension or step into another folder. The loop takes unsigned chars because isalnum is
// undefined for negative values.
bool Content::safeName(const std::string& name) {
  if (name.empty() || name.size() > 120) return false;
  if (name.front() == ' ' || name.front() == '.') return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '(' || c == ')')) return false;
  return true;
}

fs::path Content::scenePath(const std::string& n) const { return locate(fs::path("scenes") / (n + ".yaml")); }
fs::path Content::templatePath(const std::string& n) const { return locate(fs::path("templates") / (n + ".yaml")); }
// The .svg wins over the .png, and both folders are searched for it first: an .svg in the fallback
// beats a .png in the main folder. With neither present the result is a .png path that does not
// exist, which hasPicture then turns down.
fs::path Content::picturePath(const std::string& n) const {
  fs::path svg = locate(fs::path("art") / (n + ".svg"));
  if (fs::exists(svg)) return svg;
  return locate(fs::path("art") / (n + ".png"));
}
// The same order as for pictures: a .song in either folder comes before a .wav.
fs::path Content::soundPath(const std::string& n) const {
  fs::path song = locate(fs::path("sound") / (n + ".song"));
  if (fs::exists(song)) return song;
  return locate(fs::path("sound") / (n + ".wav"));
}

// In these four tests safeName must come first: the path functions and is_regular_file use
// overloads that can throw, and the && keeps odd or overlong names away from them.
bool Content::hasScene(const std::string& n) const { return safeName(n) && fs::is_regular_file(scenePath(n)); }
bool Content::hasTemplate(const std::string& n) const { return safeName(n) && fs::is_regular_file(templatePath(n)); }
bool Content::hasPicture(const std::string& n) const { return safeName(n) && fs::is_regular_file(picturePath(n)); }
bool Content::hasSound(const std::string& n) const { return safeName(n) && fs::is_regular_file(soundPath(n)); }

// Sorted because a directory iterator gives no fixed order. Callers pass the main folder only, so
// a scene or template that exists just in the fallback can be loaded by name but is not listed.
static std::vector<std::string> stems(const fs::path& dir) {
  std::vector<std::string> out;
  if (!fs::is_directory(dir)) return out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".yaml") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}
std::vector<std::string> Content::sceneNames() const { return stems(dir_ / "scenes"); }
std::vector<std::string> Content::templateNames() const { return stems(dir_ / "templates"); }

// Gives the size in world units, 100 px to a unit, so width="1280" becomes 12.8. Only the first
// 4096 bytes are searched, and a file without an svg tag there, or one that cannot be opened,
// stays 1 x 1. The result is kept by name, so a later change to the file is not seen.
Vec2 Content::pictureSize(const std::string& name) {
  auto it = pictureSizes_.find(name);
  if (it != pictureSizes_.end()) return it->second;
  Vec2 size{1, 1};
  std::ifstream in(picturePath(name));
  std::string head(4096, '\0');
  in.read(head.data(), head.size());
  // Cut to what was really read, so that the padding zeros of a short file are not searched.
  head.resize(in.gcount());
  std::smatch m;
  // The patterns stop at the first ">", so a width on an inner shape is not taken for the
  // picture's. The white space required before the word keeps stroke-width from matching.
  static const std::regex w(R"re(<svg[^>]*?\swidth="([0-9.]+))re"), h(R"re(<svg[^>]*?\sheight="([0-9.]+))re");
  // A length that is no positive number ("." or "0") keeps the 1 unit: never a throw, never a zero to divide by.
  auto length = [&](const std::regex& re, float& out) {
    if (!std::regex_search(head, m, re)) return;
    float px = std::strtof(m[1].str().c_str(), nullptr);
    if (px > 0 && std::isfinite(px)) out = px / 100.0f;
  };
  length(w, size.x);
  length(h, size.y);
  pictureSizes_[name] = size;
  return size;
}

// Returns an empty string for a picture within the limit, otherwise the message to report. A PNG
// is measured from its header without decoding it; any other picture goes through pictureSize and
// is turned back from units into pixels.
std::string Content::pictureProblem(const std::string& name) {
  float w = 0, h = 0;
  fs::path file = picturePath(name);
  if (file.extension() == ".png") {
    // The width and the height are the big-endian words at bytes 16 and 20 (the IHDR chunk).
    unsigned char head[24] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    auto word = [&](int at) {
      std::uint32_t v = 0;
      // Each step moves the earlier bytes up by eight bits: 00 00 05 00 gives 5 * 256 = 1280.
      for (int i = 0; i < 4; ++i) v = v << 8 | head[at + i];
      return float(v);
    };
    if (in.gcount() == sizeof head) w = word(16), h = word(20);
  } else {
    Vec2 size = pictureSize(name);
    w = size.x * 100, h = size.y * 100;
  }
  if (w <= kMaxPicturePixels && h <= kMaxPicturePixels) return "";
  return "picture '" + name + "' is " + formatNumber(w) + " x " + formatNumber(h) + " px; a picture is at most " +
         formatNumber(kMaxPicturePixels) + " px a side";
}

// Returns an empty string when nothing is wrong. A song is parsed in full to find out, so the
// answer is remembered by name, good or bad, and each sound is examined once however many objects
// play it.
std::string Content::soundProblem(const std::string& name) {
  auto it = soundProblems_.find(name);
  if (it != soundProblems_.end()) return it->second;
  std::string problem;
  fs::path file = soundPath(name);
  std::error_code ec;
  if (file.extension() == ".song") {
    auto song = synth::loadSong(file);
    if (auto* e = failed(song)) problem = "sound '" + name + "': " + e->text();
  } else if (fs::file_size(file, ec) > kMaxWavBytes) {
    problem = "sound '" + name + "' holds more than " + std::to_string(kMaxWavBytes) + " bytes";
  }
  soundProblems_[name] = problem;
  return problem;
}

// ---------------------------------------------------------------- objects

namespace {

struct ObjectParser {
  Reader r;
  Content& content;
  std::size_t* made;                             // objects parsed so far for one scene or template
  std::vector<std::string>* problems = nullptr;  // the content check's: note each problem and go on

  // Reads one part of an object. In play the first problem throws; the check notes it and reads on,
  // except past the object limit, which ends the file.
  template <class F>
  void part(F&& read) {
    // Without a problem list nothing is caught, and the error leaves the whole parse. With one,
    // parts can nest: an inner part swallows its error, so the outer part carries on with its next
    // statement.
    if (!problems) return read();
    try {
      read();
    } catch (const ContentError& e) {
      // The counter stays above the limit, so each enclosing part rethrows as well and the error
      // reaches the caller of the review.
      if (*made > kMaxObjects) throw;
      problems->push_back(e.what());
    }
  }

  // Reads an object and, by recursion, its children. Most keys have a part of their own, so a
  // review can report a bad position and a bad scale together. A node that is no map or has no
  // name throws past those parts, and a review then drops the whole object in the caller's part.
  ObjectDesc object(const YamlNode& n) {
    // The counter is shared through a pointer, so children count too: object 5000 is accepted and
    // the next one fails.
    if (++*made > kMaxObjects)
      r.fail(n, "more than " + std::to_string(kMaxObjects) + " objects in one scene or template");
    if (!n.IsMap()) r.fail(n, "expected a map");
    part([&] {
      r.keys(n, {"name", "position", "rotation", "scale", "active", "survive", "sprite", "text", "audio", "collider",
                 "particles", "camera", "behaviours", "children", "fieldDefaults"});
    });
    ObjectDesc d;
    d.file = r.file;
    d.line = lineOf(n);
    if (!n["name"]) r.fail(n, "an object needs a name");
    d.name = r.str(n["name"]);
    part([&] {
      if (n["position"]) d.position = r.vec3(n["position"]);
    });
    part([&] {
      if (n["rotation"]) d.rotation = r.vec3(n["rotation"]);
    });
    part([&] {
      if (n["scale"]) d.scale = r.vec3(n["scale"], 1);
    });
    part([&] {
      if (n["active"]) d.active = r.boolean(n["active"]);
    });
    part([&] {
      if (n["survive"]) d.survive = r.boolean(n["survive"]);
    });
    part([&] {
      auto s = n["sprite"];
      if (!s) return;
      r.keys(s, {"picture", "size", "color", "material", "layer", "order"});
      // Filled as a local and stored only at the end, so a problem that ends this part, such as a
      // bad color, leaves the object without a sprite rather than with half of one.
      SpriteRenderer sp;
      if (s["picture"]) sp.picture = r.str(s["picture"]);
      if (!sp.picture.empty() && !content.hasPicture(sp.picture)) {
        // The check keeps the sprite, so that what else the sprite holds is read too.
        std::string missing = sp.picture;
        // Cleared before the report, so that in a review the size below falls back to 1 x 1 and
        // pictureProblem is not asked about a file that is not there.
        sp.picture.clear();
        part([&] { r.fail(s["picture"], "no picture '" + missing + "'"); });
      }
      if (!sp.picture.empty())
        if (auto why = content.pictureProblem(sp.picture); !why.empty()) {
          sp.picture.clear();
          part([&] { r.fail(s["picture"], why); });
        }
      // An explicit size wins, then the picture's own size, then 1 x 1 for a plain sprite.
      sp.size = s["size"] ? r.vec2(s["size"]) : (sp.picture.empty() ? Vec2{1, 1} : content.pictureSize(sp.picture));
      sp.sizedFor = sp.picture;
      if (s["color"]) sp.color = r.color(s["color"]);
      if (s["material"]) sp.material = r.color(s["material"]);
      if (s["layer"]) sp.layer = r.integer(s["layer"]);
      if (s["order"]) sp.order = r.integer(s["order"]);
      d.sprite = sp;
    });
    part([&] {
      auto t = n["text"];
      if (!t) return;
      r.keys(t, {"text", "size", "color", "align", "scale", "layer", "order"});
      TextLabel tl;
      // A key with nothing after it is a null node and means empty text, so it is not handed to
      // r.str.
      if (t["text"]) tl.text = t["text"].IsNull() ? "" : r.str(t["text"]);
      if (t["size"]) tl.fontSize = r.integer(t["size"]);
      if (t["color"]) tl.color = r.color(t["color"]);
      if (t["align"]) tl.align = alignOf(r, t["align"]);
      if (t["scale"]) tl.scale = r.num(t["scale"]);
      if (t["layer"]) tl.layer = r.integer(t["layer"]);
      if (t["order"]) tl.order = r.integer(t["order"]);
      d.text = tl;
    });
    part([&] {
      auto a = n["audio"];
      if (!a) return;
      r.keys(a, {"clip", "volume", "loop", "playOnStart"});
      AudioSource as;
      if (a["clip"]) as.clip = r.str(a["clip"]);
      // As with a sprite's picture, a review notes a missing or unusable clip, clears it and still
      // reads the other audio keys.
      if (!as.clip.empty() && !content.hasSound(as.clip)) {
        std::string missing = as.clip;
        as.clip.clear();
        part([&] { r.fail(a["clip"], "no sound '" + missing + "'"); });
      }
      if (!as.clip.empty())
        if (auto why = content.soundProblem(as.clip); !why.empty()) {
          as.clip.clear();
          part([&] { r.fail(a["clip"], why); });
        }
      if (a["volume"]) as.setVolume(r.num(a["volume"]));
      if (a["loop"]) as.loop = r.boolean(a["loop"]);
      if (a["playOnStart"]) as.playOnStart = r.boolean(a["playOnStart"]);
      d.audio = as;
    });
    // Must come after the sprite, whose size is the collider's default.
    part([&] { collider(n, d); });
    part([&] { particles(n, d); });
    part([&] {
      auto c = n["camera"];
      if (!c) return;
      r.keys(c, {"size", "main", "background"});
      Camera cam;
      if (c["size"]) cam.size = r.num(c["size"]);
      if (c["main"]) cam.main = r.boolean(c["main"]);
      if (c["background"]) cam.background = r.color(c["background"]);
      d.camera = cam;
    });
    part([&] {
      if (auto bs = n["behaviours"]) d.behaviours = behaviours(bs);
    });
    part([&] {
      auto fd = n["fieldDefaults"];
      if (!fd) return;
      if (!fd.IsMap()) r.fail(fd, "fieldDefaults is a map of field names to values");
      for (auto kv : fd) d.fieldDefaults.push_back({kv.first.Scalar(), r.raw(kv.second)});
    });
    if (auto ch = n["children"]) {
      // Each child has its own part, so in a review a broken child is left out while its siblings
      // stay in order.
      if (!ch.IsSequence())
        part([&] { r.fail(ch, "children is a list of objects"); });
      else
        for (auto c : ch) part([&] { d.children.push_back(object(c)); });
    }
    return d;
  }

  // A map may set size and offset; any other value asks for a box with the defaults. Without a
  // size the box takes the sprite's, so a 12.8 x 7.2 sprite gets a 12.8 x 7.2 box, and with no
  // sprite the component's own default stands.
  void collider(const YamlNode& n, ObjectDesc& d) {
    if (auto c = n["collider"]) {
      BoxCollider2D bc;
      if (c.IsMap()) {
        r.keys(c, {"size", "offset"});
        if (c["size"])
          bc.size = r.vec2(c["size"]);
        else if (d.sprite)
          bc.size = d.sprite->size;
        if (c["offset"]) bc.offset = r.vec2(c["offset"]);
      } else if (d.sprite) {
        bc.size = d.sprite->size;
      }
      d.collider = bc;
    }
  }

  // Has no inner parts, unlike the sprite: the first problem ends the reading, and a review keeps
  // the object without its emitter.
  void particles(const YamlNode& n, ObjectDesc& d) {
    if (auto p = n["particles"]) {
      r.keys(p, {"rate", "speed", "color", "lifetime", "size", "spread", "direction", "gravity", "picture", "layer",
                 "order", "emitting"});
      ParticleEmitter pe;
      if (p["rate"]) pe.rate = r.num(p["rate"]);
      if (p["speed"]) pe.speed = r.num(p["speed"]);
      if (p["color"]) pe.startColor = r.color(p["color"]);
      if (p["lifetime"]) pe.lifetime = r.num(p["lifetime"]);
      if (p["size"]) pe.size = r.num(p["size"]);
      if (p["spread"]) pe.spread = r.num(p["spread"]);
      if (p["direction"]) pe.direction = r.vec2(p["direction"]);
      if (p["gravity"]) pe.gravity = r.num(p["gravity"]);
      if (p["picture"]) pe.picture = r.str(p["picture"]);
      if (!pe.picture.empty() && !content.hasPicture(pe.picture))
        r.fail(p["picture"], "no picture '" + pe.picture + "'");
      if (!pe.picture.empty())
        if (auto why = content.pictureProblem(pe.picture); !why.empty()) r.fail(p["picture"], why);
      if (p["layer"]) pe.layer = r.integer(p["layer"]);
      if (p["order"]) pe.order = r.integer(p["order"]);
      if (p["emitting"]) pe.emitting = r.boolean(p["emitting"]);
      limitParticles(r, p, pe);
      d.particles = pe;
    }
  }

  // Keeps the list's order. Field values stay raw and class names unchecked, because the parser
  // has no class registry to look them up in.
  std::vector<BehaviourDesc> behaviours(const YamlNode& bs) {
    if (!bs.IsSequence()) r.fail(bs, "behaviours is a list");
    std::vector<BehaviourDesc> out;
    for (auto b : bs) {
      part([&] {
        if (!b.IsMap()) r.fail(b, "expected a map");
        part([&] { r.keys(b, {"class", "fields"}); });
        BehaviourDesc bd;
        bd.line = lineOf(b);
        if (!b["class"]) r.fail(b, "a behaviour needs a class");
        bd.cls = r.str(b["class"]);
        if (auto f = b["fields"]) {
          if (!f.IsMap()) r.fail(f, "fields is a map of field names to values");
          // A part for each field: in a review a bad value costs that field alone, while an entry
          // without a class is dropped whole.
          for (auto kv : f) part([&] { bd.fields.push_back({kv.first.Scalar(), r.raw(kv.second)}); });
        }
        out.push_back(std::move(bd));
      });
    }
    return out;
  }
};

// Counts nested children too: two objects, one of them with three children, make 5.
std::size_t countObjects(const std::vector<ObjectDesc>& list) {
  std::size_t n = list.size();
  for (auto& d : list) n += countObjects(d.children);
  return n;
}

// Searches depth first, looking through an object's children before its next sibling. With
// duplicate names the first in that order is found, so an included block's object comes before one
// of the scene's own. The pointer holds only while the lists are not changed.
ObjectDesc* findDesc(std::vector<ObjectDesc>& list, const std::string& name) {
  for (auto& d : list) {
    if (d.name == name) return &d;
    if (auto* c = findDesc(d.children, name)) return c;
  }
  return nullptr;
}

// One entry of a scene's patch list: changes an object of its blocks.
void applyPatch(ObjectParser& p, const YamlNode& pn, SceneDesc& scene, const fs::path& file) {
  Reader& r = p.r;
  r.keys(pn, {"object", "position", "active", "sprite", "text", "audio", "behaviours"});
  if (!pn["object"]) r.fail(pn, "a patch names its object");
  std::string target = r.str(pn["object"]);
  ObjectDesc* d = findDesc(scene.objects, target);
  if (!d) r.fail(pn["object"], "no object '" + target + "' to patch");
  if (pn["position"]) d->position = r.vec3(pn["position"]);
  if (pn["active"]) d->active = r.boolean(pn["active"]);
  // A patched component is parsed as a whole object's component and replaces the block's.
  if (pn["sprite"] || pn["text"] || pn["audio"]) {
    // object() insists on a name, so the patch's components are wrapped in a small map that has
    // one. Parsing it adds one to the object count.
    std::vector<std::pair<std::string, YamlNode>> parts = {{"name", YamlNode::scalar(target)}};
    for (const char* k : {"sprite", "text", "audio"})
      if (pn[k]) parts.push_back({k, pn[k]});
    ObjectDesc part = p.object(YamlNode::map(parts));
    // The component is replaced, not merged: a sprite patch that gives only a color also loses the
    // earlier picture, size and order. A collider that took its size from the old sprite keeps
    // that size.
    if (part.sprite) d->sprite = part.sprite;
    if (part.text) d->text = part.text;
    if (part.audio) d->audio = part.audio;
  }
  if (auto bs = pn["behaviours"]) {
    // Unlike the components, patched behaviours are added after those already there.
    auto more = p.behaviours(bs);
    // Patched behaviours report their own file.
    d->behaviours.insert(d->behaviours.end(), more.begin(), more.end());
    d->file = file.string();
  }
}

}  // namespace

// Parsed at the first request and then kept. Nothing is stored when parsing throws, so a failed
// scene is read again next time. The map holds pointers, so a returned reference survives later
// additions.
const SceneDesc& Content::scene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it != scenes_.end()) return *it->second;
  auto desc = parseScene(name, nullptr);
  auto& ref = *desc;
  scenes_[name] = std::move(desc);
  return ref;
}

// Moved out instead of cached, since a description with noted problems may lack parts that play
// needs.
SceneDesc Content::reviewScene(const std::string& name, std::vector<std::string>& problems) {
  return std::move(*parseScene(name, &problems));
}

// With a null problem list the first problem throws. Even in a review, a scene that is missing or
// whose root is no map throws, as nothing could be read from it.
std::unique_ptr<SceneDesc> Content::parseScene(const std::string& name, std::vector<std::string>* problems) {
  fs::path file = scenePath(name);
  if (!hasScene(name)) throw ContentError(file.string(), 0, "no scene named \"" + name + "\"");
  YamlNode root = loadYaml(file);
  Reader r{file.string()};
  std::size_t made = 0;
  ObjectParser p{r, *this, &made, problems};
  if (!root.IsMap()) r.fail(root, "expected a map");
  p.part([&] { r.keys(root, {"include", "background", "objects", "patch"}); });
  auto desc = std::make_unique<SceneDesc>();
  desc->name = name;
  desc->file = file.string();
  p.part([&] {
    if (root["background"]) desc->background = r.color(root["background"]);
  });
  if (auto inc = root["include"]) {
    // A single name and a list of names are both accepted, so "include: room" works like a list of
    // one.
    std::vector<YamlNode> names;
    if (inc.IsSequence())
      for (auto n : inc) names.push_back(n);
    else
      names.push_back(inc);
    for (auto& n : names) {
      p.part([&] {
        std::string block = r.str(n);
        fs::path bf = locate(fs::path("blocks") / (block + ".yaml"));
        if (!safeName(block) || !fs::is_regular_file(bf)) r.fail(n, "no block named '" + block + "'");
        const auto& objects = blockObjects(bf);
        // Copied, so that this scene's patches change its own objects and not the cached block
        // that other scenes share.
        desc->objects.insert(desc->objects.end(), objects.begin(), objects.end());
        // Block objects do not pass through this scene's parser, so they are added here. The count
        // must rise before the test, or part() would note the limit error and go on.
        made += countObjects(objects);
        if (made > kMaxObjects)
          r.fail(n, "more than " + std::to_string(kMaxObjects) + " objects in one scene or template");
      });
    }
  }
  if (auto objs = root["objects"]) {
    if (!objs.IsSequence())
      p.part([&] { r.fail(objs, "objects is a list"); });
    else
      for (auto o : objs) p.part([&] { desc->objects.push_back(p.object(o)); });
  }
  if (auto patches = root["patch"]) {
    // A review returns from the part after noting the problem, hence the second test before the
    // loop.
    if (!patches.IsSequence()) p.part([&] { r.fail(patches, "patch is a list"); });
    if (patches.IsSequence())
      for (auto pn : patches) p.part([&] { applyPatch(p, pn, *desc, file); });
  }
  return desc;
}

// A block is included by many scenes: it is read once and its objects copied into each.
const std::vector<ObjectDesc>& Content::blockObjects(const fs::path& file) {
  // Keyed by the located path, so a block found in the main folder and one from the fallback are
  // separate entries.
  auto it = blocks_.find(file.string());
  if (it != blocks_.end()) return it->second;
  YamlNode b = loadYaml(file);
  Reader br{file.string()};
  br.keys(b, {"objects"});
  std::size_t made = 0;
  // Given no problem list, so a block's first mistake throws even in a review. The including scene
  // notes it and gets none of the block's objects, and patches aimed at them are then reported
  // too.
  ObjectParser bp{br, *this, &made};
  std::vector<ObjectDesc> objects;
  if (auto objs = b["objects"]) {
    if (!objs.IsSequence()) br.fail(objs, "objects is a list");
    for (auto o : objs) objects.push_back(bp.object(o));
  }
  return blocks_.emplace(file.string(), std::move(objects)).first->second;
}

// Used by play and by review. A missing 'object' key throws in both, since there is nothing else
// to read.
ObjectDesc Content::parseTemplateFile(const fs::path& file, std::vector<std::string>* problems) {
  YamlNode root = loadYaml(file);
  Reader r{file.string()};
  std::size_t made = 0;
  ObjectParser p{r, *this, &made, problems};
  if (!root.IsMap()) r.fail(root, "expected a map");
  p.part([&] { r.keys(root, {"object"}); });
  if (!root["object"]) r.fail(root, "a template holds one object under 'object'");
  return p.object(root["object"]);
}

ObjectDesc Content::reviewTemplate(const std::string& name, std::vector<std::string>& problems) {
  fs::path file = templatePath(name);
  if (!hasTemplate(name)) throw ContentError(file.string(), 0, "no template named \"" + name + "\"");
  return parseTemplateFile(file, &problems);
}

// Cached like scenes, and only after a successful parse; the pointer keeps the returned reference
// valid as more templates arrive.
const ObjectDesc& Content::templ(const std::string& name) {
  auto it = templates_.find(name);
  if (it != templates_.end()) return *it->second;
  fs::path file = templatePath(name);
  if (!hasTemplate(name)) throw ContentError(file.string(), 0, "no template named \"" + name + "\"");
  auto d = std::make_unique<ObjectDesc>(parseTemplateFile(file));
  auto& ref = *d;
  templates_[name] = std::move(d);
  return ref;
}

const Settings& Content::settings() {
  if (settings_) return *settings_;
  // Created empty first, so a folder without a settings file yields settings with no links, and
  // later calls do not look for the file again.
  settings_.emplace();
  fs::path file = locate("settings.yaml");
  if (!fs::exists(file)) return *settings_;
  YamlNode root = loadYaml(file);
  Reader r{file.string()};
  r.keys(root, {"links"});
  if (auto links = root["links"]) {
    if (!links.IsMap()) r.fail(links, "links is a map from link kind to address");
    for (auto kv : links) {
      std::string url = r.str(kv.second);
      // Addresses go to the desktop's opener as one argument; only web addresses are taken.
      if (url.rfind("https://", 0) != 0) r.fail(kv.second, "a link address starts with https://");
      settings_->links[kv.first.Scalar()] = url;
    }
  }
  return *settings_;
}

}  // namespace plat
