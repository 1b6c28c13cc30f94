// --check-content: load every scene and place every template in a throwaway engine, so that every
// class, field, reference, picture and sound is resolved exactly as a real run would.
#include "platform/content.h"
#include "platform/engine.h"

namespace plat {

namespace fs = std::filesystem;

std::vector<Content::Checker>& contentCheckers();

std::vector<std::string> Content::check(const std::string& firstScene) {
  std::vector<std::string> problems;
  // A folder that is missing, is a file, or holds no scenes is no content, however little it holds.
  std::error_code ec;
  if (!fs::exists(dir_, ec)) return {dir_.string() + ":0: no such content folder"};
  if (!fs::is_directory(dir_, ec)) return {dir_.string() + ":0: not a folder; the content is a folder"};
  if (sceneNames().empty()) return {dir_.string() + ":0: no scenes (scenes/*.yaml) in the content folder"};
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
      engine.instantiate(TemplateRef{name}, {});
    });
  }
  for (auto& c : contentCheckers()) guard([&] { c(*this, problems); });
  return problems;
}

}  // namespace plat
