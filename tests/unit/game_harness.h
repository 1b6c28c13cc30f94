#pragma once
// The real game, headless and in-process: content, an in-memory store, a trace in memory, and the
// input-script runner that the command line uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SCRIPTS/story/ScenePlayer.h"
#include "platform/backends/headless/runner.h"
#include "platform/engine.h"

struct GameHarness {
  explicit GameHarness(std::filesystem::path dir = MARISOT_CONTENT_DIR, std::filesystem::path fallback = {},
                       plat::EngineOptions options = {})
      : content(std::move(dir), std::move(fallback)), trace(out) {
    engine = std::make_unique<plat::Engine>(content, prefs, audio, nullptr, &trace, options);
    engine->onError = [this](const std::string& e) { errors.push_back(e); };
    engine->loadScene("Title");
    runner = std::make_unique<plat::HeadlessRunner>(*engine, 60);
  }

  // Plays an input script; a bad script fails the test.
  void play(const std::string& script) {
    std::istringstream in(script);
    auto parsed = plat::parseInputScript(in);
    ASSERT_FALSE(plat::failed(parsed)) << plat::failed(parsed)->text();
    auto& commands = std::get<0>(parsed);
    std::ostringstream err;
    ASSERT_EQ(runner->run(commands, "script", err), 0) << err.str();
  }
  void frames(int n) { runner->frames(n); }

  plat::Object* obj(const std::string& name) const { return engine->findAny(name); }
  bool exists(const std::string& name) const { return engine->find(name) != nullptr; }
  std::string text(const std::string& name = "Text") const {
    auto* o = obj(name);
    return o && o->text ? o->text->text : std::string("<none>");
  }
  int pref(const std::string& key) const { return prefs.getInt(key); }

  // Trace lines of one event kind that contain every given piece.
  std::vector<std::string> traced(const std::string& ev, std::initializer_list<std::string> pieces = {}) const {
    std::vector<std::string> found;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) {
      if (l.find("\"ev\":\"" + ev + "\"") == std::string::npos) continue;
      bool all = true;
      for (auto& p : pieces) all &= l.find(p) != std::string::npos;
      if (all) found.push_back(l);
    }
    return found;
  }
  static long frameOf(const std::string& traceLine) { return std::stol(traceLine.substr(traceLine.find(':') + 1)); }

  // The scene class of the running story scene, if any.
  ScenePlayer* player() const {
    auto* o = engine->find("Text");
    return o ? o->behaviour<ScenePlayer>() : nullptr;
  }

  // Plays the running story scene as a player would, until it loads another: taps on, waits out the
  // intro card, and takes `choice` at the panel.
  void playScene(int choice) {
    const std::string here = engine->sceneName();
    for (int guard = 0; guard < 4000 && engine->sceneName() == here; ++guard) {
      ScenePlayer* p = player();
      if (exists("marisot intro bg") || !p) {
        frames(1);
      } else if (p->choiceWait && p->ready && p->whichChoice == 0 && p->insObj.alive()) {
        play("tap Choice " + std::to_string(choice));
      } else {
        play("tap Scene");
      }
    }
    ASSERT_NE(engine->sceneName(), here) << "stuck in " << here;
  }

  // A new installation's first play: the language picked on the chooser, "Start", then each story
  // scene played taking the next of `choices`, the last scene (an ending) to its exit, and the overlay
  // left to record the ending over the title.
  void playFromTitle(const std::string& languageButton, const std::vector<int>& choices) {
    play("frames 1\ntap " + languageButton + "\nwait 1\ntap Start\nwait 1");
    for (int c : choices) playScene(c);
    playScene(0);
    play("wait 2");
  }

  // The names of the scenes loaded so far, in order.
  std::vector<std::string> scenesVisited() const {
    std::vector<std::string> names;
    for (auto& l : traced("scene")) {
      auto at = l.find("\"name\":\"") + 8;
      names.push_back(l.substr(at, l.find('"', at) - at));
    }
    return names;
  }

  plat::Content content;
  plat::PreferenceStore prefs;
  plat::SilentAudio audio;
  std::ostringstream out;
  plat::Trace trace;
  std::unique_ptr<plat::Engine> engine;
  std::unique_ptr<plat::HeadlessRunner> runner;
  std::vector<std::string> errors;
};
