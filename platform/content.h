#pragma once
// Content on disk: scenes, blocks and templates as object descriptions, pictures, sounds, settings.
// Loading reports every problem as "file:line: message".
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/result.h"
#include "platform/slots.h"

namespace plat {

class ClassRegistry;

// A loader's error as an exception, for the deep calls of loading; `error` is the same as a result.
struct ContentError : std::runtime_error {
  explicit ContentError(Error e) : std::runtime_error(e.text()), error(std::move(e)) {}
  ContentError(const std::string& file, int line, const std::string& message)
      : ContentError(Error{file, line, message}) {}
  Error error;
};

// A field value as written: a scalar, or a list of scalars.
struct RawValue {
  std::vector<std::string> items;
  bool list = false;
  int line = 0;
};

struct BehaviourDesc {
  std::string cls;
  std::vector<std::pair<std::string, RawValue>> fields;
  int line = 0;
};

struct ObjectDesc {
  std::string name;
  std::string file;
  int line = 0;
  Vec3 position;
  Vec3 rotation;  // Euler degrees
  Vec3 scale{1, 1, 1};
  bool active = true;
  bool survive = false;
  std::optional<SpriteRenderer> sprite;
  std::optional<TextLabel> text;
  std::optional<AudioSource> audio;
  std::optional<BoxCollider2D> collider;
  std::optional<ParticleEmitter> particles;
  std::optional<Camera> camera;
  std::vector<BehaviourDesc> behaviours;
  std::vector<std::pair<std::string, RawValue>> fieldDefaults;
  std::vector<ObjectDesc> children;
};

struct SceneDesc {
  std::string name;
  std::string file;
  Color background{0, 0, 0, 1};
  std::vector<ObjectDesc> objects;
};

// What --check-content finds: errors (the check fails), warnings (listed apart; they fail only a
// strict check), and what the checks learn on the way: the scenes something leads to, the pictures,
// sounds and templates content names.
struct CheckReport {
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  std::set<std::string> reached;
  std::set<std::string> pictures, sounds, templates;
};

// The byte offset of the first byte that is no part of a UTF-8 letter, or npos.
std::size_t invalidUtf8At(const std::string& s);

struct Settings {
  std::map<std::string, std::string> links;  // link kind -> address
};

class Content {
 public:
  // `fallback`, when given, is searched for whatever `dir` does not hold (test fixtures over the game).
  explicit Content(std::filesystem::path dir, std::filesystem::path fallback = {});
  const std::filesystem::path& dir() const { return dir_; }
  // The file at a path relative to the content folder.
  std::filesystem::path locate(const std::filesystem::path& relative) const;

  // A scene or template name may hold letters, digits, spaces, dashes, underscores and parentheses
  // only, so that it always names a file inside the content folder.
  static bool safeName(const std::string& name);

  bool hasScene(const std::string& name) const;
  bool hasTemplate(const std::string& name) const;
  bool hasPicture(const std::string& name) const;
  bool hasSound(const std::string& name) const;

  // Throw ContentError on a broken file; results are kept.
  const SceneDesc& scene(const std::string& name);
  const ObjectDesc& templ(const std::string& name);
  const Settings& settings();
  // The natural size of a picture in world units (100 px a unit); 1x1 when it cannot be read.
  Vec2 pictureSize(const std::string& name);
  // Why a picture or a sound cannot be used (too large, a song that does not parse); empty when it can.
  std::string pictureProblem(const std::string& name);
  std::string soundProblem(const std::string& name);

  std::filesystem::path scenePath(const std::string& name) const;
  std::filesystem::path templatePath(const std::string& name) const;
  std::filesystem::path picturePath(const std::string& name) const;
  std::filesystem::path soundPath(const std::string& name) const;

  std::vector<std::string> sceneNames() const;
  std::vector<std::string> templateNames() const;

  // Loads every scene, template and script with these classes and runs their reviewers (the game's
  // own data); returns the problems. A missing or empty folder is one, and so is a missing `firstScene`
  // when one is named.
  std::vector<std::string> check(const ClassRegistry& classes, const std::string& firstScene = {});
  // The same check, with its warnings.
  CheckReport review(const ClassRegistry& classes, const std::string& firstScene = {});

  // What the game reads from this content and keeps (its scene scripts): one per type and per Content,
  // so that two contents with different folders never share one.
  template <class T>
  T& cache() {
    return caches_.get<T>();
  }

 private:
  ObjectDesc parseTemplateFile(const std::filesystem::path& file);
  const std::vector<ObjectDesc>& blockObjects(const std::filesystem::path& file);
  std::filesystem::path dir_;
  std::filesystem::path fallback_;
  std::map<std::string, std::unique_ptr<SceneDesc>> scenes_;
  std::map<std::string, std::unique_ptr<ObjectDesc>> templates_;
  std::map<std::string, std::vector<ObjectDesc>> blocks_;  // by file
  std::map<std::string, Vec2> pictureSizes_;
  std::map<std::string, std::string> soundProblems_;
  std::optional<Settings> settings_;
  TypedSlots caches_;
};

}  // namespace plat
