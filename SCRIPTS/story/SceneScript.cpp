#include "SCRIPTS/story/SceneScript.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "platform/behaviour.h"
#include "platform/yaml_reader.h"

namespace story {

namespace fs = std::filesystem;

std::string endingCardText(int ending, int language) {
  const std::string n = std::to_string(ending);
  if (ending == 16) {
    switch (language) {
      case 1:
        return "TRUE ENDING \nJouez à nouveau et decouvrez toutes les fins différentes!";
      case 2:
        return "FINAL VERDADERO \n¡Juega de nuevo y descubre los diferentes finales!";
      default:
        return "TRUE ENDING \nPlay again to try and uncover all of the different endings!";
    }
  }
  switch (language) {
    case 1:
      return "ENDING #" + n + " \nJouez à nouveau et decouvrez toutes les fins différentes!";
    case 2:
      // Ending 5's Spanish card has always read "descubir".
      return "FINAL #" + n + " \n" +
             (ending == 5 ? "¡Juega de nuevo e intenta descubir los diferentes finales!"
                          : "¡Juega de nuevo e intenta descubrir los diferentes finales!");
    default:
      return "ENDING #" + n + " \nPlay again to try and uncover all of the different endings!";
  }
}

const std::vector<std::string>& faceNames() {
  static const std::vector<std::string> names = {
      "marisotAngry",   "marisotAngryMouthOpen", "marisotBlank",       "marisotBlankEyes",     "marisotCatMouth",
      "marisotCrying",  "marisotCryingDown",     "marisotEmbarrassed", "marisotSmile",         "marisotEvilSmile",
      "marisotFreaked", "marisotShocked",        "marisotThinking",    "marisotTriangleMouth", "marisotSurprised"};
  return names;
}

std::vector<std::string> utf8Letters(const std::string& s);

std::vector<std::string> displayLines(const std::string& line) {
  std::vector<std::string> letters = utf8Letters(line);
  std::vector<std::string> out(1);
  int count = 0, pending = -20;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    out.back() += letters[i];
    if (breakAfterLetter(count, pending, i + 1 < letters.size() && letters[i + 1] == " ")) out.emplace_back();
  }
  // A line-break character in the text also starts a new display line on screen.
  std::vector<std::string> shown;
  for (auto& l : out) {
    std::size_t start = 0;
    for (std::size_t p; (p = l.find('\n', start)) != std::string::npos; start = p + 1)
      shown.push_back(l.substr(start, p - start));
    shown.push_back(l.substr(start));
  }
  return shown;
}

std::vector<std::string> utf8Letters(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    len = std::min(len, s.size() - i);
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

namespace {

struct Loader : plat::Reader {
  ScriptEvent event(const plat::YamlNode& n) const {
    if (!n.IsScalar()) fail(n, "an event is written as text, e.g. 'moveCenter 20'");
    std::string s = n.Scalar();
    auto sp = s.find(' ');
    std::string head = s.substr(0, sp);
    std::string arg = sp == std::string::npos ? "" : s.substr(sp + 1);
    auto number = [&]() {
      try {
        std::size_t used = 0;
        int v = std::stoi(arg, &used);
        if (used == arg.size()) return v;
      } catch (...) {
      }
      fail(n, "event '" + s + "' needs a whole number");
    };
    using K = ScriptEvent::Kind;
    static const std::set<std::string> moves = {"moveCenter", "moveOffLeft", "moveOffRight", "moveOutLeft",
                                                "moveLeft",   "moveRight",   "moveBottom",   "moveCenter2"};
    if (moves.count(head)) return {K::Move, head, number()};
    if (s == "jump" || s == "doubleJump") return {K::Jump, s, 0};
    if (head == "face") {
      auto& f = faceNames();
      if (std::find(f.begin(), f.end(), arg) == f.end()) fail(n, "no face named '" + arg + "'");
      return {K::Face, arg, 0};
    }
    if (s == "off-stage") return {K::OffStage, "", 0};
    if (head == "UnlockNext") {
      int v = number();
      if (v < 1 || v > 16) fail(n, "an EndingNumber is 1 to 16");
      return {K::UnlockNext, "", v};
    }
    if (s == "Playthroughs +1") return {K::Playthroughs, "", 1};
    if (s == "music 0" || s == "music 1") return {K::Music, "", s == "music 1" ? 1 : 0};
    if (s == "flash") return {K::Flash, "", 0};
    if (s == "IntroCard") return {K::IntroCard, "", 0};
    if (s == "opening fade") return {K::OpeningFade, "", 0};
    if (s == "background fade") return {K::BackgroundFade, "", 0};
    if (s == "BackgroundTransition") return {K::BackgroundTransition, "", 0};
    if (s == "unlock") return {K::Unlock, "", 0};
    fail(n, "unknown event '" + s + "'");
  }

  StepAction action(const plat::YamlNode& step) const {
    StepAction a;
    if (auto sp = step["speaker"]) {
      if (sp.IsScalar() && sp.Scalar() == "=") {
        a.speaker.reset();
      } else {
        int v = integer(sp);
        if (v < 1 || v > 6) fail(sp, "a speaker is 1 to 6, or \"=\" to keep the plate");
        a.speaker = v;
      }
    }
    if (auto ev = step["events"]) {
      if (!ev.IsSequence()) fail(ev, "events is a list");
      for (auto e : ev) a.events.push_back(event(e));
    }
    return a;
  }
};

}  // namespace

SceneScript readSceneScript(const std::string& file) {
  plat::YamlNode root = plat::loadYaml(file);
  Loader L{{file}};
  L.keys(root, {"class", "scene", "ending", "segments"});
  SceneScript s;
  s.file = file;
  if (!root["class"] || !root["scene"] || !root["segments"])
    L.fail(root, "a scene script needs class, scene and segments");
  s.cls = root["class"].Scalar();
  s.scene = root["scene"].Scalar();
  if (!plat::Content::safeName(s.scene)) L.fail(root["scene"], "'" + s.scene + "' is not a scene name");
  if (root["ending"]) s.ending = L.integer(root["ending"]);
  auto segs = root["segments"];
  if (!segs.IsSequence() || segs.size() == 0) L.fail(segs, "segments is a list, the main segment first");
  static const char* langKeys[kLanguages] = {"en", "fr", "es"};
  for (auto sn : segs) {
    L.keys(sn, {"segment", "button", "key", "steps"});
    ScriptSegment seg;
    if (!sn["segment"]) L.fail(sn, "a segment gives its number");
    seg.number = L.integer(sn["segment"]);
    if (seg.number != static_cast<int>(s.segments.size()))
      L.fail(sn["segment"], "segments are numbered 0, 1, 2, ... in order");
    if (sn["button"]) seg.button = sn["button"].Scalar();
    if (sn["key"]) seg.key = sn["key"].Scalar();
    if (seg.number > 0 && seg.button != "Choice " + std::to_string(seg.number))
      L.fail(sn,
             "branch " + std::to_string(seg.number) + " is opened by \"Choice " + std::to_string(seg.number) + "\"");
    if (!seg.key.empty()) {
      int k = 0;
      try {
        std::size_t used = 0;
        if (seg.key.rfind("Choice ", 0) == 0) k = std::stoi(seg.key.substr(7), &used);
        if (used != seg.key.size() - 7) k = 0;
      } catch (...) {
        k = 0;
      }
      if (k < 1 || k > 28) L.fail(sn["key"], "a ChoiceKey reads \"Choice N\", N from 1 to 28");
      seg.keyNumber = k;
    }
    auto steps = sn["steps"];
    if (!steps || !steps.IsSequence() || steps.size() == 0) L.fail(sn, "a segment has a list of steps");
    int last = -1;
    for (auto st : steps) {
      L.keys(st, {"step", "speaker", "events", "en", "fr", "es", "card", "exit", "choicepoint", "override"});
      ScriptStep step;
      step.fileLine = plat::lineOf(st);
      if (!st["step"]) L.fail(st, "a step gives its number");
      step.number = L.integer(st["step"]);
      if (step.number < 0 || step.number >= 1000) L.fail(st["step"], "step numbers run from 0 to 999");
      if (step.number <= last) L.fail(st["step"], "steps are written once, in rising order");
      last = step.number;
      step.action = L.action(st);
      if (st["exit"]) {
        step.kind = ScriptStep::Kind::Exit;
        step.exitTarget = st["exit"].Scalar();
        if (!plat::Content::safeName(step.exitTarget))
          L.fail(st["exit"], "'" + step.exitTarget + "' is not a scene name");
      } else if (st["card"]) {
        step.kind = ScriptStep::Kind::Card;
        if (s.ending < 1 || s.ending > 16) L.fail(st, "an EndingCard needs the file's 'ending' number");
        if (step.action.speaker != 3) L.fail(st, "an EndingCard is shown on the narrator's plate (speaker 3)");
        for (int l = 0; l < kLanguages; ++l) step.lines[l] = endingCardText(s.ending, l);
      } else if (st["choicepoint"]) {
        step.kind = ScriptStep::Kind::ChoicePoint;
        if (!step.action.speaker) L.fail(st, "a ChoicePoint names the speaker of its prompt");
      } else if (step.action.events.size() == 1 &&
                 step.action.events[0].kind == ScriptEvent::Kind::BackgroundTransition && !st["en"]) {
        step.kind = ScriptStep::Kind::Transition;
      }
      if (step.kind == ScriptStep::Kind::Content || step.kind == ScriptStep::Kind::ChoicePoint) {
        for (int l = 0; l < kLanguages; ++l) {
          auto ln = st[langKeys[l]];
          if (!ln || !ln.IsScalar())
            L.fail(st, std::string("step ") + std::to_string(step.number) + " has no '" + langKeys[l] + "' line");
          step.lines[l] = ln.Scalar();
        }
      }
      if (auto ov = st["override"]) {
        if (!ov.IsMap()) L.fail(ov, "override maps a language (en, fr, es) to its speaker and events");
        for (auto kv : ov) {
          std::string lang = kv.first.Scalar();
          int l = lang == "en" ? 0 : lang == "fr" ? 1 : lang == "es" ? 2 : -1;
          if (l < 0) L.fail(kv.first, "override names a language: en, fr or es");
          L.keys(kv.second, {"speaker", "events"});
          StepAction a = step.action;
          StepAction o = L.action(kv.second);
          if (kv.second["speaker"]) a.speaker = o.speaker;
          if (kv.second["events"]) a.events = o.events;
          step.overrides[l] = a;
        }
      }
      seg.steps[step.number] = std::move(step);
    }
    s.segments.push_back(std::move(seg));
  }
  // The shape every scene has: a main segment ending in its ChoicePoint when there are branches,
  // and every branch (or the only segment) ending in its exit.
  for (auto& seg : s.segments) {
    auto& lastStep = seg.steps.rbegin()->second;
    bool wantChoice = seg.number == 0 && s.segments.size() > 1;
    if (wantChoice && lastStep.kind != ScriptStep::Kind::ChoicePoint)
      throw plat::ContentError(file, lastStep.fileLine, "the main segment ends with its ChoicePoint");
    if (!wantChoice && lastStep.kind != ScriptStep::Kind::Exit)
      throw plat::ContentError(file, lastStep.fileLine, "a segment without a choice ends with its exit");
    for (auto& [n, st] : seg.steps) {
      if (st.kind == ScriptStep::Kind::ChoicePoint && &st != &lastStep)
        throw plat::ContentError(file, st.fileLine, "a ChoicePoint is the last step of the main segment");
      if (st.kind == ScriptStep::Kind::Exit && &st != &lastStep)
        throw plat::ContentError(file, st.fileLine, "an exit is the last step of its segment");
    }
  }
  // Lines: thoughts (plate 4, or a kept plate after a 4) inside single quotes and no other line;
  // each fits in three display lines.
  for (auto& seg : s.segments) {
    for (int l = 0; l < kLanguages; ++l) {
      int plate = 0;
      for (auto& [n, st] : seg.steps) {
        const StepAction& a = st.actionIn(l);
        if (a.speaker) plate = *a.speaker;
        if (st.kind != ScriptStep::Kind::Content && st.kind != ScriptStep::Kind::ChoicePoint) continue;
        const std::string& text = st.lines[l];
        if (text == " ") continue;
        if (text.empty())
          throw plat::ContentError(file, st.fileLine,
                                   "step " + std::to_string(n) + " has an empty " + langKeys[l] + " line");
        bool quoted = text.size() >= 2 && text.front() == '\'' && text.back() == '\'';
        if (plate == 4 && !quoted)
          throw plat::ContentError(
              file, st.fileLine,
              "step " + std::to_string(n) + ": a thought is written inside single quotes (" + langKeys[l] + ")");
        if (plate != 4 && quoted)
          throw plat::ContentError(
              file, st.fileLine,
              "step " + std::to_string(n) + ": only thoughts are written inside single quotes (" + langKeys[l] + ")");
        if (displayLines(text).size() > 3)
          throw plat::ContentError(
              file, st.fileLine,
              "step " + std::to_string(n) + ": the " + langKeys[l] + " line needs more than three display lines");
      }
    }
  }
  return s;
}

const SceneScript& sceneScript(plat::Content& content, const std::string& cls) {
  static std::map<std::pair<std::string, std::string>, std::unique_ptr<SceneScript>> cache;
  auto key = std::make_pair(content.dir().string(), cls);
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;
  fs::path file = content.locate(fs::path("scripts") / (cls + ".yaml"));
  auto s = std::make_unique<SceneScript>(readSceneScript(file.string()));
  if (s->cls != cls)
    throw plat::ContentError(file.string(), 1, "the script of class " + cls + " names class " + s->cls);
  auto& ref = *s;
  cache[key] = std::move(s);
  return ref;
}

namespace {

// --check-content reads every scene script and matches it with its class and its scene.
const bool registered = [] {
  plat::Content::addChecker([](plat::Content& content, std::vector<std::string>& problems) {
    fs::path dir = content.dir() / "scripts";
    if (!fs::is_directory(dir)) return;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".yaml") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
      try {
        const SceneScript& s = sceneScript(content, f.stem().string());
        if (!plat::ClassRegistry::instance().find(s.cls))
          problems.push_back(f.string() + ":1: no scene class named " + s.cls);
        if (!content.hasScene(s.scene))
          problems.push_back(f.string() + ":1: no scene \"" + s.scene + "\" for this script");
      } catch (const plat::ContentError& e) {
        problems.push_back(e.what());
      }
    }
  });
  return true;
}();

}  // namespace

}  // namespace story
