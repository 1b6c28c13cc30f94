#pragma once
// The real game, headless and in-process: content, an in-memory store, a trace in memory, and the
// input-script runner that the command line uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SCRIPTS/story/ScenePlayer.h"
#include "json_reader.h"
#include "platform/backends/headless/runner.h"
#include "platform/engine.h"
#include "test_classes.h"

struct GameHarness {
  explicit GameHarness(std::filesystem::path dir = MARISOT_CONTENT_DIR, std::filesystem::path fallback = {},
                       plat::EngineOptions options = {}, const std::string& firstScene = "Title")
      : content(std::move(dir), std::move(fallback)), trace(out) {
    engine = std::make_unique<plat::Engine>(content, prefs, audio, nullptr, &trace, options);
    engine->onError = [this](const std::string& e) { errors.push_back(e); };
    registerTestClasses(engine->classes());
    engine->loadScene(firstScene);
    runner = std::make_unique<plat::HeadlessRunner>(*engine, 60);
  }

  // Content errors reported during play fail the test, unless the test took them to look at them.
  ~GameHarness() {
    std::string all;
    for (auto& e : errors) all += "\n  " + e;
    EXPECT_TRUE(errors.empty()) << "errors reported during play:" << all;
  }
  std::vector<std::string> takeErrors() { return std::exchange(errors, {}); }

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
  // Objects of that name in the scene, active or not, leaving out those on their way out.
  int countNamed(const std::string& name) const {
    int n = 0;
    engine->forEachObject([&](plat::Object* o) { n += o->name() == name && !o->destroyed(); });
    return n;
  }
  bool exists(const std::string& name) const { return engine->find(name) != nullptr; }
  std::string text(const std::string& name = "Text") const {
    auto* o = obj(name);
    return o && o->text ? o->text->text : std::string("<none>");
  }
  int pref(const std::string& key) const { return prefs.getInt(key); }

  // Every trace line, read.
  std::vector<testjson::Value> events() const {
    std::vector<testjson::Value> all;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) all.push_back(testjson::parse(l));
    return all;
  }
  static testjson::Value fields(const std::string& traceLine) { return testjson::parse(traceLine); }

  // Trace lines of one event kind that hold every given piece. A piece written as JSON members
  // (`"key":"Ending0"`, `"arg":32`) must equal those fields; any other piece must be part of one of the
  // line's texts.
  std::vector<std::string> traced(const std::string& ev, std::initializer_list<std::string> pieces = {}) const {
    std::vector<std::string> found;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) {
      testjson::Value e = testjson::parse(l);
      if (e.text("ev") != ev) continue;
      bool all = true;
      for (auto& p : pieces) all &= holds(e, p);
      if (all) found.push_back(l);
    }
    return found;
  }
  static bool holds(const testjson::Value& e, const std::string& piece) {
    if (piece.find('"') != std::string::npos) {
      testjson::Value want = testjson::Reader(piece).members();
      for (std::size_t i = 0; i < want.keys.size(); ++i) {
        const testjson::Value* mine = e.find(want.keys[i]);
        if (!mine || !(*mine == want.items[i])) return false;
      }
      return true;
    }
    for (auto& v : e.items)
      if (v.type == testjson::Value::Type::String && v.string.find(piece) != std::string::npos) return true;
    return false;
  }
  static long frameOf(const std::string& traceLine) {
    const testjson::Value line = fields(traceLine);
    const testjson::Value* f = line.find("frame");
    return f ? static_cast<long>(f->number) : -1;
  }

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
    for (auto& l : traced("scene")) names.push_back(fields(l).text("name"));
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
