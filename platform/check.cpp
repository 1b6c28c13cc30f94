// --check-content: load every scene and place every template in a throwaway engine, so that every
// class, field, reference, picture and sound is resolved exactly as a real run would.
#include "platform/content.h"
#include "platform/engine.h"

namespace plat {

std::vector<std::string> Content::check(const ClassRegistry& classes) {
  std::vector<std::string> problems;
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
  for (auto& c : classes.checkers()) guard([&] { c(*this, classes, problems); });
  return problems;
}

}  // namespace plat
