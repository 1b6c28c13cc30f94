// --check-content: load every scene and place every template in a throwaway engine, so that every
// class, field, reference, picture and sound is resolved exactly as a real run would; then the
// checks of the whole folder: encoding, what nothing uses, scenes nothing leads to.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/behaviour.h"
#include "platform/content.h"
#include "platform/engine.h"
#include "platform/utf8.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

// A file's problems in the order of its lines (file:line: message), for a writer going down the file.
void byLine(std::vector<std::string>& problems) {
  auto key = [](const std::string& p) {
    std::size_t at = p.find(".yaml:");
    if (at == std::string::npos) return std::make_pair(p, 0);
    return std::make_pair(p.substr(0, at), std::atoi(p.c_str() + at + 6));
  };
  std::stable_sort(problems.begin(), problems.end(),
                   [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
}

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
  // A broken file still names what its readable parts name: its mistakes are errors already, and
  // what it uses is not listed as unused besides.
  std::vector<std::string> reported;
  for (auto& name : content.sceneNames()) {
    try {
      for (auto& o : content.reviewScene(name, reported).objects) noteUses(o, classes, report);
    } catch (const std::exception&) {
      // unreadable: already reported by the load
    }
  }
  for (auto& name : content.templateNames()) {
    try {
      noteUses(content.reviewTemplate(name, reported), classes, report);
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
    std::size_t len = utf8Length(std::string_view(s).substr(i));
    if (len == 0) return i;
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
      // Every problem of the file first; then the load a real run makes, for what only running finds.
      std::vector<std::string> found;
      SceneDesc desc = reviewScene(name, found);
      {
        PreferenceStore prefs;
        SilentAudio audio;
        Engine engine(*this, prefs, audio, nullptr, nullptr);
        engine.classes() = classes;
        engine.reviewObjects(desc.objects, found);
      }
      byLine(found);
      problems.insert(problems.end(), found.begin(), found.end());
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
      std::vector<std::string> found;
      ObjectDesc d = reviewTemplate(name, found);
      if (d.name != name)
        found.push_back(ContentError(templatePath(name).string(), d.line,
                                     "the template's object is named '" + d.name + "', not '" + name + "'")
                            .what());
      PreferenceStore prefs;
      SilentAudio audio;
      Engine engine(*this, prefs, audio, nullptr, nullptr);
      engine.classes() = classes;
      engine.reviewObjects({d}, found);
      byLine(found);
      problems.insert(problems.end(), found.begin(), found.end());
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
