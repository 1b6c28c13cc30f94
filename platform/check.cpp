// --check-content: load every scene and place every template in a throwaway engine, so that every
// class, field, reference, picture and sound is resolved exactly as a real run would; then the
// checks of the whole folder: encoding, what nothing uses, scenes nothing leads to.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/behaviour.h"
#include "platform/content.h"
#include "platform/engine.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> filesIn(const fs::path& dir, std::initializer_list<const char*> extensions) {
  std::vector<fs::path> out;
  if (!fs::is_directory(dir)) return out;
  for (auto& e : fs::directory_iterator(dir))
    for (const char* x : extensions)
      if (e.path().extension() == x) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Every text file of the folder is UTF-8: anything else shows as replacement glyphs and breaks the
// trace's JSON.
void checkEncoding(Content& content, CheckReport& report) {
  for (const char* folder : {"scenes", "blocks", "templates", "scripts"}) {
    for (auto& file : filesIn(content.dir() / folder, {".yaml"})) {
      std::ifstream in(file, std::ios::binary);
      std::string line;
      for (int n = 1; std::getline(in, line); ++n)
        if (std::size_t bad = invalidUtf8At(line); bad != std::string::npos)
          report.errors.push_back(file.string() + ":" + std::to_string(n) + ": column " + std::to_string(bad + 1) +
                                  " is not valid UTF-8: save the file as UTF-8");
    }
  }
}

// The pictures, sounds and templates that an object (and its children) names.
void noteUses(const ObjectDesc& d, const ClassRegistry& classes, CheckReport& report) {
  if (d.sprite && !d.sprite->picture.empty()) report.pictures.insert(d.sprite->picture);
  if (d.particles && !d.particles->picture.empty()) report.pictures.insert(d.particles->picture);
  if (d.audio && !d.audio->clip.empty()) report.sounds.insert(d.audio->clip);
  auto fields = [&](const std::string& cls, const std::vector<std::pair<std::string, RawValue>>& values) {
    const ClassInfo* info = classes.find(cls);
    for (auto& [name, raw] : values) {
      const FieldInfo* f = info ? info->field(name) : nullptr;
      if (!f) continue;
      std::set<std::string>* into = f->type == FieldType::Sprite     ? &report.pictures
                                    : f->type == FieldType::Sound    ? &report.sounds
                                    : f->type == FieldType::Template ? &report.templates
                                                                     : nullptr;
      if (into)
        for (auto& item : raw.items) into->insert(item);
    }
  };
  for (auto& b : d.behaviours) {
    fields(b.cls, b.fields);
    // Defaults are offered to whatever class a patch adds: count them for every class that has them.
    fields(b.cls, d.fieldDefaults);
  }
  for (auto& c : d.children) noteUses(c, classes, report);
}

void collectUses(Content& content, const ClassRegistry& classes, CheckReport& report) {
  for (auto& name : content.sceneNames()) {
    try {
      for (auto& o : content.scene(name).objects) noteUses(o, classes, report);
    } catch (const std::exception&) {
      // already reported by the load
    }
  }
  for (auto& name : content.templateNames()) {
    try {
      noteUses(content.templ(name), classes, report);
    } catch (const std::exception&) {
    }
  }
}

// Pictures, sounds and templates that nothing names: a warning each, as they may be on their way in.
void warnUnused(Content& content, CheckReport& report) {
  for (auto& f : filesIn(content.dir() / "art", {".svg", ".png"}))
    if (!report.pictures.count(f.stem().string()))
      report.warnings.push_back(f.string() + ":1: no scene or template shows the picture '" + f.stem().string() + "'");
  for (auto& f : filesIn(content.dir() / "sound", {".song", ".wav"}))
    if (!report.sounds.count(f.stem().string()))
      report.warnings.push_back(f.string() + ":1: no scene or template plays the sound '" + f.stem().string() + "'");
  for (auto& name : content.templateNames())
    if (!report.templates.count(name))
      report.warnings.push_back(content.templatePath(name).string() + ":1: nothing places the template '" + name + "'");
}

// The game starts at the title; every other scene needs an exit, a menu button or a replay that
// loads it.
void warnUnreached(Content& content, CheckReport& report) {
  for (auto& name : content.sceneNames())
    if (name != "Title" && !report.reached.count(name))
      report.warnings.push_back(content.scenePath(name).string() +
                                ":1: no exit, menu button or gallery replay leads to the scene '" + name + "'");
}

}  // namespace

std::size_t invalidUtf8At(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return i;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return i;
    // Overlong forms, surrogates and what lies past U+10FFFF are no letters either.
    unsigned char d = len > 1 ? static_cast<unsigned char>(s[i + 1]) : 0;
    if ((len == 2 && c < 0xC2) || (len == 3 && c == 0xE0 && d < 0xA0) || (len == 3 && c == 0xED && d >= 0xA0) ||
        (len == 4 && c == 0xF0 && d < 0x90) || (len == 4 && c > 0xF4) || (len == 4 && c == 0xF4 && d >= 0x90))
      return i;
    i += len;
  }
  return std::string::npos;
}

std::vector<std::string> Content::check(const ClassRegistry& classes, const std::string& firstScene) {
  return review(classes, firstScene).errors;
}

CheckReport Content::review(const ClassRegistry& classes, const std::string& firstScene) {
  CheckReport report;
  std::vector<std::string>& problems = report.errors;
  // A folder that is missing, is a file, or holds no scenes is no content, however little it holds.
  std::error_code ec;
  std::string noContent = !fs::exists(dir_, ec)         ? "no such content folder"
                          : !fs::is_directory(dir_, ec) ? "not a folder; the content is a folder"
                          : sceneNames().empty()        ? "no scenes (scenes/*.yaml) in the content folder"
                                                        : "";
  if (!noContent.empty()) {
    problems.push_back(dir_.string() + ":0: " + noContent);
    return report;
  }
  if (!firstScene.empty() && !hasScene(firstScene))
    problems.push_back(scenePath(firstScene).string() + ":0: no scene named \"" + firstScene +
                       "\", where the game starts");
  auto guard = [&](auto&& f) {
    try {
      f();
    } catch (const ContentError& e) {
      problems.push_back(e.what());
    } catch (const std::exception& e) {
      problems.push_back(std::string("content: ") + e.what());
    }
  };
  guard([&] { settings(); });
  for (auto& name : sceneNames()) {
    guard([&] {
      if (!safeName(name))
        throw ContentError(scenePath(name).string(), 0,
                           "a scene name may hold letters, digits, spaces, dashes, underscores and parentheses only");
      PreferenceStore prefs;
      SilentAudio audio;
      Engine engine(*this, prefs, audio, nullptr, nullptr);
      engine.classes() = classes;
      engine.loadImmediately(name);
    });
  }
  for (auto& name : templateNames()) {
    guard([&] {
      if (!safeName(name))
        throw ContentError(
            templatePath(name).string(), 0,
            "a template name may hold letters, digits, spaces, dashes, underscores and parentheses only");
      const ObjectDesc& d = templ(name);
      if (d.name != name)
        throw ContentError(templatePath(name).string(), d.line,
                           "the template's object is named '" + d.name + "', not '" + name + "'");
      PreferenceStore prefs;
      SilentAudio audio;
      Engine engine(*this, prefs, audio, nullptr, nullptr);
      engine.classes() = classes;
      // A broken copy is reported rather than thrown, as in play.
      engine.onError = [&](const std::string& e) { problems.push_back(e); };
      engine.instantiate(TemplateRef{name}, {});
    });
  }
  guard([&] { checkEncoding(*this, report); });
  guard([&] { collectUses(*this, classes, report); });
  for (auto& r : classes.reviewers()) guard([&] { r(*this, classes, report); });
  guard([&] { warnUnused(*this, report); });
  guard([&] { warnUnreached(*this, report); });
  // A script's first problem also stops its scene's load: list each problem once.
  for (auto* list : {&report.errors, &report.warnings}) {
    std::set<std::string> seen;
    list->erase(
        std::remove_if(list->begin(), list->end(), [&](const std::string& p) { return !seen.insert(p).second; }),
        list->end());
  }
  return report;
}

}  // namespace plat
