/*
 * Turns a scene's YAML script into segments of steps that the scene player can walk, and checks
 * scripts and scene texts for mistakes. Reading comes in two forms: one gathers problems with
 * their lines and carries on, the other throws the first of them. The game reaches scripts through
 * sceneScript, which reads strictly and keeps the result, while the checks registered at the end
 * use the gathering form, so that one run can report many problems. Languages are numbered 0
 * English, 1 French and 2 Spanish throughout, and the player indexes lines and plates by the same
 * numbers.
 */
#include "SCRIPTS/story/SceneScript.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "SCRIPTS/menus/EndingSceneTable.h"
#include "SCRIPTS/story/SpeakerPlates.h"
#include "platform/behaviour.h"
#include "platform/yaml_reader.h"

namespace story {

namespace fs = std::filesystem;

// Ending 16 has a card of its own without a number; the others put theirs in the title, so ending
// 3 in French starts with "ENDING #3". A language other than 1 and 2 gets the English text. The
// line break after the title starts a new display line.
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

// The reader checks face events against this list. ScenePlayer::faceField must know the name as
// well, or the event changes no picture: marisotSurprised is listed here but is not in the base
// class's lookup.
const std::vector<std::string>& faceNames() {
  static const std::vector<std::string> names = {
      "marisotAngry",   "marisotAngryMouthOpen", "marisotBlank",       "marisotBlankEyes",     "marisotCatMouth",
      "marisotCrying",  "marisotCryingDown",     "marisotEmbarrassed", "marisotSmile",         "marisotEvilSmile",
      "marisotFreaked", "marisotShocked",        "marisotThinking",    "marisotTriangleMouth", "marisotSurprised"};
  return names;
}

std::vector<std::string> utf8Letters(const std::string& s);

// Breaks the text first by the rule that the letter reveal uses, then at the line breaks written
// in it. The result has at least one entry, so an empty text counts as one display line.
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

// Cuts a text into UTF-8 characters, so that counting and revealing do not split one. The lead
// byte gives the length: "é" is the bytes C3 A9, and C3 shifted right by 5 is 6, so two bytes are
// taken. A byte that cannot lead a character stands as a letter by itself.
std::vector<std::string> utf8Letters(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A character cut off at the end of the text takes the bytes that are left, so i ends exactly
    // at the size.
    len = std::min(len, s.size() - i);
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

namespace {

struct Loader : plat::Reader {
  // The word before the first space picks the event and the rest is its argument. Fixed phrases
  // such as "opening fade" are compared whole, so a stray word after them makes the event unknown.
  ScriptEvent event(const plat::YamlNode& n) const {
    if (!n.IsScalar()) fail(n, "an event is written as text, e.g. 'moveCenter 20'");
    std::string s = n.Scalar();
    auto sp = s.find(' ');
    std::string head = s.substr(0, sp);
    std::string arg = sp == std::string::npos ? "" : s.substr(sp + 1);
    auto number = [&]() {
      // The argument must be a number to its last character: "20" gives 20, "20px" stops after 2
      // of 4 characters, and an empty or too large one throws. The failure is raised after the
      // try, where the catch cannot swallow it.
      try {
        std::size_t used = 0;
        int v = std::stoi(arg, &used);
        if (used == arg.size()) return v;
      } catch (...) {
      }
      fail(n, "event '" + s + "' needs a whole number");
    };
    using K = ScriptEvent::Kind;
    // These names go unchanged as messages to the player's `spot1` object (ScenePlayer::runEvent),
    // with the number as their value.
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

  // An empty speaker means that the plate stays as it is, whether the step says "=" or names none.
  // Events keep their written order, which is the order the player runs them in.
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

namespace {

const char* const kLangKeys[kLanguages] = {"en", "fr", "es"};
const char* const kLangNames[kLanguages] = {"English", "French", "Spanish"};

// Gives the language's number, or -1 for another key. The order of kLangKeys must agree with the
// numbers in ScenePlayer::dispatch.
int languageOf(const std::string& key) {
  for (int l = 0; l < kLanguages; ++l)
    if (key == kLangKeys[l]) return l;
  return -1;
}

}  // namespace

// Reads as far as it can and adds each problem to `errors`. A file that does not load, or has a
// bad head, ends the reading early with no segments. Below that, a bad step is left out or kept in
// part, and its neighbours are still read.
SceneScript readSceneScript(const std::string& file, std::vector<plat::ContentError>& errors) {
  SceneScript s;
  s.file = file;
  // Runs one part of the reading; a problem in it is noted and the reading goes on with the next part.
  auto attempt = [&](auto&& f) {
    try {
      f();
      return true;
    } catch (const plat::ContentError& e) {
      errors.push_back(e);
    }
    return false;
  };
  plat::YamlNode root;
  if (!attempt([&] { root = plat::loadYaml(file); })) return s;
  Loader L{{file}};
  auto problem = [&](int line, const std::string& msg) { errors.emplace_back(file, line, msg); };
  bool headed = attempt([&] {
    L.keys(root, {"class", "scene", "ending", "segments"});
    if (!root["class"] || !root["scene"] || !root["segments"])
      L.fail(root, "a scene script needs class, scene and segments");
    s.cls = L.str(root["class"]);
    s.scene = L.str(root["scene"]);
    if (!plat::Content::safeName(s.scene)) L.fail(root["scene"], "'" + s.scene + "' is not a scene name");
    if (root["ending"]) s.ending = L.integer(root["ending"]);
    if (!root["segments"].IsSequence() || root["segments"].size() == 0)
      L.fail(root["segments"], "segments is a list, the main segment first");
  });
  if (!headed) return s;
  // Shared by all segments, since an alias may point back to a line in an earlier one.
  std::map<std::pair<int, int>, int> anchors;  // where each language line's value starts
  for (auto sn : root["segments"]) {
    ScriptSegment seg;
    // Position and number are the same from here on: ScenePlayer::takeChoice finds branch k as
    // segments[k]. A segment with errors is therefore still added, or those after it would shift.
    seg.number = static_cast<int>(s.segments.size());
    seg.fileLine = plat::lineOf(sn);
    bool segOk = attempt([&] {
      L.keys(sn, {"segment", "button", "key", "steps"});
      if (!sn["segment"]) L.fail(sn, "a segment gives its number");
      int n = L.integer(sn["segment"]);
      if (n != seg.number)
        L.fail(sn["segment"],
               "this is segment " + std::to_string(seg.number) + ": segments are numbered 0, 1, 2, ... in order");
      if (sn["button"]) {
        seg.button = L.str(sn["button"]);
        seg.buttonLine = plat::lineOf(sn["button"]);
      }
      if (sn["key"]) seg.key = L.str(sn["key"]);
      // The player opens branch k when the button named "Choice k" is tapped, so the script has to
      // use that very name.
      if (seg.number > 0 && seg.button != "Choice " + std::to_string(seg.number))
        L.fail(sn["button"] ? sn["button"] : sn,
               "branch " + std::to_string(seg.number) + " is opened by \"Choice " + std::to_string(seg.number) + "\"");
      if (!seg.key.empty()) {
        seg.keyLine = plat::lineOf(sn["key"]);
        int k = 0;
        try {
          std::size_t used = 0;
          // "Choice 12" leaves "12", and `used` is 2, equal to 9 - 7. Another beginning leaves k
          // at 0, and text after the digits sets it back to 0, so both end in the range check
          // below.
          if (seg.key.rfind("Choice ", 0) == 0) k = std::stoi(seg.key.substr(7), &used);
          if (used != seg.key.size() - 7) k = 0;
        } catch (...) {
          k = 0;
        }
        if (k < 1 || k > 28) L.fail(sn["key"], "a ChoiceKey reads \"Choice N\", N from 1 to 28");
        seg.keyNumber = k;
      }
    });
    // A segment that is not a map cannot be asked for its steps. If it has already been reported,
    // the missing steps are not reported on top of that.
    auto steps = sn.IsMap() ? sn["steps"] : plat::YamlNode();
    if (!steps || !steps.IsSequence() || steps.size() == 0) {
      if (segOk) problem(seg.fileLine, "segment " + std::to_string(seg.number) + " has no list of steps");
      s.segments.push_back(std::move(seg));
      continue;
    }
    // Below the lowest step number, so step 0 may come first. A rejected step does not move it.
    int last = -1;
    for (auto st : steps) {
      if (!st.IsMap()) {
        problem(plat::lineOf(st), "a step is a map: {step: N, speaker: N, en: \"...\", fr: \"...\", es: \"...\"}");
        continue;
      }
      ScriptStep step;
      step.fileLine = plat::lineOf(st);
      bool ok = attempt([&] {
        L.keys(st, {"step", "speaker", "events", "en", "fr", "es", "card", "exit", "choicepoint", "override", "same"});
        if (!st["step"]) L.fail(st, "a step gives its number");
        step.number = L.integer(st["step"]);
        // The player uses -1 as the place before step 0 and 1000 as its turning point, so both
        // must stay free.
        if (step.number < 0 || step.number >= 1000) L.fail(st["step"], "step numbers run from 0 to 999");
        if (seg.steps.count(step.number))
          L.fail(st["step"],
                 "step " + std::to_string(step.number) + " is written twice in segment " + std::to_string(seg.number));
        if (step.number < last)
          L.fail(st["step"], "step " + std::to_string(step.number) + " comes after step " + std::to_string(last) +
                                 ": steps are written in rising order");
      });
      if (!ok) continue;
      last = step.number;
      // The parts of a step are read in separate attempts: a bad speaker does not hide a bad exit
      // or a missing line in the same step.
      attempt([&] { step.action = L.action(st); });
      attempt([&] {
        // The first match decides: exit, then card, then choicepoint. A lone BackgroundTransition
        // makes a Transition step only when there is no English line; the rest keep the kind they
        // began with.
        if (st["exit"]) {
          step.kind = ScriptStep::Kind::Exit;
          step.exitTarget = L.str(st["exit"]);
          step.exitLine = plat::lineOf(st["exit"]);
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
      });
      // Each language's line, found by its key, so that a problem points at that line even when the
      // value is a YAML alias of a line written elsewhere.
      for (auto kv : st) {
        int l = languageOf(kv.first.Scalar());
        if (l < 0) continue;
        step.lineAt[l] = plat::lineOf(kv.first);
        // A value always follows its key, except an alias: it carries the place of its anchor.
        auto key = kv.first.Mark(), value = kv.second.Mark();
        auto at = std::make_pair(value.line, value.column);
        // With `en: &a "..."` on one line and `fr: *a` on the next, the French value carries the
        // English one's place, which lies before its own key, so aliasOf[1] becomes 0. kLanguages
        // stands for an anchor that was not noted as a language's line.
        if (at < std::make_pair(key.line, key.column)) {
          auto it = anchors.find(at);
          step.aliasOf[l] = it == anchors.end() ? kLanguages : it->second;
        } else {
          anchors[at] = l;
        }
      }
      if (step.kind == ScriptStep::Kind::Content || step.kind == ScriptStep::Kind::ChoicePoint) {
        for (int l = 0; l < kLanguages; ++l) {
          auto ln = st[kLangKeys[l]];
          if (!ln || !ln.IsScalar()) {
            problem(ln ? step.lineAt[l] : step.fileLine, "step " + std::to_string(step.number) + " has no " +
                                                             kLangNames[l] + " line ('" + kLangKeys[l] + "')");
            continue;
          }
          step.lines[l] = ln.Scalar();
        }
      }
      attempt([&] {
        auto same = st["same"];
        if (!same) return;
        if (!same.IsSequence()) L.fail(same, "same lists the languages whose line is the English one on purpose");
        for (auto e : same) {
          int l = e.IsScalar() ? languageOf(e.Scalar()) : -1;
          // English is refused too (l is 0), because it is the line that the others are compared
          // with.
          if (l < 1) L.fail(e, "same names fr or es");
          step.sameOnPurpose[l] = true;
        }
      });
      attempt([&] {
        auto ov = st["override"];
        if (!ov) return;
        if (!ov.IsMap()) L.fail(ov, "override maps a language (en, fr, es) to its speaker and events");
        for (auto kv : ov) {
          int l = languageOf(kv.first.Scalar());
          if (l < 0) L.fail(kv.first, "override names a language: en, fr or es");
          L.keys(kv.second, {"speaker", "events"});
          // An override replaces only what it names. With speaker 2 and two events in the step,
          // `fr: {events: [flash]}` keeps speaker 2 for French and swaps the events. The key's
          // presence is tested, not the value, so that "=" can clear the speaker.
          StepAction a = step.action;
          StepAction o = L.action(kv.second);
          if (kv.second["speaker"]) a.speaker = o.speaker;
          if (kv.second["events"]) a.events = o.events;
          step.overrides[l] = a;
        }
      });
      seg.steps[step.number] = std::move(step);
    }
    s.segments.push_back(std::move(seg));
  }
  // The shape every scene has: a main segment ending in its ChoicePoint when there are branches,
  // and every branch (or the only segment) ending in its exit.
  for (auto& seg : s.segments) {
    if (seg.steps.empty()) continue;
    auto& lastStep = seg.steps.rbegin()->second;
    bool wantChoice = seg.number == 0 && s.segments.size() > 1;
    if (wantChoice && lastStep.kind != ScriptStep::Kind::ChoicePoint)
      problem(lastStep.fileLine, "the main segment ends with its ChoicePoint ('choicepoint: true')");
    if (!wantChoice && lastStep.kind != ScriptStep::Kind::Exit)
      problem(lastStep.fileLine, "segment " + std::to_string(seg.number) + " ends with its exit ('exit: <scene>')");
    for (auto& [n, st] : seg.steps) {
      if (st.kind == ScriptStep::Kind::ChoicePoint && &st != &lastStep)
        problem(st.fileLine, "step " + std::to_string(n) + ": a ChoicePoint is the last step of the main segment");
      if (st.kind == ScriptStep::Kind::Exit && &st != &lastStep)
        problem(st.fileLine, "step " + std::to_string(n) + ": an exit is the last step of its segment");
    }
  }
  // Lines: thoughts (plate 4, or a kept plate after a 4) inside single quotes and no other line;
  // each fits in three display lines.
  for (auto& seg : s.segments) {
    for (int l = 0; l < kLanguages; ++l) {
      // Followed for each language apart, because an override can change the speaker in one of
      // them. It begins at 0 in each segment, so a branch that opens on a kept plate is not taken
      // for a thought.
      int plate = 0;
      for (auto& [n, st] : seg.steps) {
        const StepAction& a = st.actionIn(l);
        // Steps of the other kinds also change the plate that a later line keeps, so this comes
        // before they are skipped.
        if (a.speaker) plate = *a.speaker;
        if (st.kind != ScriptStep::Kind::Content && st.kind != ScriptStep::Kind::ChoicePoint) continue;
        const std::string& text = st.lines[l];
        int at = st.lineAt[l] ? st.lineAt[l] : st.fileLine;
        std::string where = "step " + std::to_string(n) + ", " + kLangNames[l] + ": ";
        // A single space is accepted here as a blank; a translation left that way can still draw a
        // warning later. A lineAt of 0 belongs to a line already reported as missing.
        if (text == " " || !st.lineAt[l]) continue;
        if (text.empty()) {
          problem(at, where + "the line is empty");
          continue;
        }
        // The size test keeps a lone quote mark from counting as both the opening and the closing
        // one.
        bool quoted = text.size() >= 2 && text.front() == '\'' && text.back() == '\'';
        if (plate == 4 && !quoted)
          problem(at, where + "a thought (speaker 4) is written inside single quotes: \"'...'\"");
        if (plate != 4 && quoted) problem(at, where + "only thoughts (speaker 4) are written inside single quotes");
        std::size_t shown = displayLines(text).size();
        if (shown > 3)
          problem(at, where + "the line needs " + std::to_string(shown) +
                          " display lines; three fit (about 45 to 90 letters each)");
      }
    }
  }
  return s;
}

// For callers that want a complete script or none: the first problem found is thrown and the rest
// are dropped.
SceneScript readSceneScript(const std::string& file) {
  std::vector<plat::ContentError> errors;
  SceneScript s = readSceneScript(file, errors);
  if (!errors.empty()) throw errors.front();
  return s;
}

namespace {

// Each `open` needs a `close` after it: "¿Vienes?" but not "¿Vienes.".
bool unclosed(const std::vector<std::string>& letters, const char* open, const char* close) {
  // A closing mark without an opening one is passed over, so "Vienes?" counts as closed, while
  // "¿A? ¿B" leaves 1 pending.
  int pending = 0;
  for (auto& l : letters) {
    if (l == open) ++pending;
    if (l == close && pending > 0) --pending;
  }
  return pending > 0;
}

// Bytes from 0x80 up belong to accented and other non-ASCII characters and count as letters. A
// line such as "..." has none, so it may be the same in all languages without a warning.
bool hasLetter(const std::string& s) {
  for (unsigned char c : s)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

// The longest run of letters with no space in a line, in letters.
std::size_t longestWord(const std::vector<std::string>& letters) {
  // A no-break space does not end the run, as the break rule is told only of plain spaces: "ab cd"
  // gives 2 with a plain space and 5 with a no-break one.
  std::size_t best = 0, run = 0;
  for (auto& l : letters) {
    run = (l == " " || l == "\n") ? 0 : run + 1;
    best = std::max(best, run);
  }
  return best;
}

}  // namespace

// Guillemets are checked in each language, the inverted marks in Spanish only. Problems come back
// as text without a place, which the callers put in front.
std::vector<std::string> typographyProblems(const std::string& text, int language) {
  std::vector<std::string> out;
  std::vector<std::string> letters = utf8Letters(text);
  if (unclosed(letters, "«", "»")) out.push_back("a « is not closed by its »");
  if (language == 2 && unclosed(letters, "¿", "?")) out.push_back("a ¿ is not closed by its ?");
  if (language == 2 && unclosed(letters, "¡", "!")) out.push_back("a ¡ is not closed by its !");
  if (language == 1) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      // In "Quoi ?" the space at index 4 stands before the mark; in "« Oui" the one at index 1
      // stands after it. The bounds are tested first, as the space may be the first or last
      // letter.
      bool before = i + 1 < letters.size() && letters[i] == " " &&
                    (letters[i + 1] == "?" || letters[i + 1] == "!" || letters[i + 1] == ":" || letters[i + 1] == ";" ||
                     letters[i + 1] == "»");
      bool after = i > 0 && letters[i] == " " && letters[i - 1] == "«";
      if (before || after) {
        std::string mark = before ? letters[i + 1] : letters[i - 1];
        out.push_back(std::string("French puts a no-break space (U+00A0), not a plain one, ") +
                      (before ? "before" : "after") + " '" + mark +
                      "': a line may break there and leave the mark alone");
        break;
      }
    }
  }
  return out;
}

// Looks at what a script can still get wrong once it has been read: shared keys, missing plates,
// typography and overlong words go to `errors`, while lines that seem untranslated go to
// `warnings`.
void reviewSceneScript(const SceneScript& s, std::vector<std::string>& errors, std::vector<std::string>& warnings) {
  auto at = [&](int line) { return s.file + ":" + std::to_string(line) + ": "; };
  std::map<int, const ScriptSegment*> keys;
  for (auto& seg : s.segments) {
    if (seg.keyNumber > 0) {
      // The first branch to use a key holds it, and each later one is reported against it.
      // GrayChoices reads these keys, so two branches that share one could not be told apart
      // there.
      auto [it, fresh] = keys.emplace(seg.keyNumber, &seg);
      if (!fresh)
        errors.push_back(at(seg.keyLine) + "branch " + std::to_string(seg.number) + " stores \"" + seg.key +
                         "\" as branch " + std::to_string(it->second->number) + " does: each branch its own key");
    }
    for (auto& [n, st] : seg.steps) {
      std::string step = "step " + std::to_string(n);
      for (int l = 0; l < kLanguages; ++l) {
        auto code = st.actionIn(l).speaker;
        if (code && !plateRow(s.cls, *code, l)) {
          errors.push_back(at(st.fileLine) + step + ": speaker " + std::to_string(*code) +
                           " has no plate in this scene (1 to 5 everywhere; 6 only where a scene names its own)");
          break;
        }
      }
      if (st.kind != ScriptStep::Kind::Content && st.kind != ScriptStep::Kind::ChoicePoint) continue;
      for (int l = 0; l < kLanguages; ++l) {
        if (!st.lineAt[l]) continue;
        const std::string& text = st.lines[l];
        std::string where = at(st.lineAt[l]) + step + ", " + kLangNames[l] + ": ";
        for (auto& p : typographyProblems(text, l)) errors.push_back(where + p);
        std::vector<std::string> letters = utf8Letters(text);
        if (std::size_t w = longestWord(letters); w > 90)
          errors.push_back(where + "a word of " + std::to_string(w) +
                           " letters with no space runs off the right edge (a display line breaks only at a space)");
        if (l == 0) continue;
        // The order gives the closest message: an alias of the English line also has the English
        // text, and would otherwise be reported as a plain copy. An alias of a line in the same
        // language is not reported by this test.
        if (st.aliasOf[l] >= 0 && st.aliasOf[l] != l) {
          warnings.push_back(where + "the line is a YAML alias of " +
                             (st.aliasOf[l] < kLanguages ? std::string("an ") + kLangNames[st.aliasOf[l]] + " line"
                                                         : std::string("a value that is no line")) +
                             ": write it in " + kLangNames[l]);
        } else if (text == " " && st.lines[0] != " ") {
          warnings.push_back(where + "the line is a \" \" placeholder: write it in " + kLangNames[l]);
        } else if (text == st.lines[0] && text != " " && hasLetter(text) && !st.sameOnPurpose[l]) {
          warnings.push_back(where + "the line is the English one: translate it, or mark the step 'same: [" +
                             kLangKeys[l] + "]' when it is the same on purpose");
        }
      }
    }
  }
}

namespace {
// The scripts read so far, by class; kept by the content they were read from.
struct ScriptCache {
  // Owned by pointer, so the references that sceneScript gives out stay good while more scripts
  // are added.
  std::map<std::string, std::unique_ptr<SceneScript>> byClass;
};
}  // namespace

// The player asks for its script in each pass, so the file is read once and then served from the
// cache. A script that fails to read or names another class throws before it is stored, and a
// later call reads it again.
const SceneScript& sceneScript(plat::Content& content, const std::string& cls) {
  auto& cache = content.cache<ScriptCache>().byClass;
  auto it = cache.find(cls);
  if (it != cache.end()) return *it->second;
  fs::path file = content.locate(fs::path("scripts") / (cls + ".yaml"));
  auto s = std::make_unique<SceneScript>(readSceneScript(file.string()));
  if (s->cls != cls)
    throw plat::ContentError(file.string(), 1, "the script of class " + cls + " names class " + s->cls);
  auto& ref = *s;
  cache[cls] = std::move(s);
  return ref;
}

namespace {

namespace fs = std::filesystem;

// The behaviour of class `cls` on an object of the list or their children, or null.
const plat::BehaviourDesc* findBehaviour(const std::vector<plat::ObjectDesc>& objects, const std::string& cls) {
  // Depth first: an object's own behaviours, then its children, then the next object. The pointer
  // aims into `objects` and lasts no longer than that list.
  for (auto& o : objects) {
    for (auto& b : o.behaviours)
      if (b.cls == cls) return &b;
    if (auto* b = findBehaviour(o.children, cls)) return b;
  }
  return nullptr;
}

bool hasObjectNamed(const plat::ObjectDesc& d, const std::string& name) {
  if (d.name == name) return true;
  return std::any_of(d.children.begin(), d.children.end(), [&](auto& c) { return hasObjectNamed(c, name); });
}

// Each branch is opened by its button: the scene's choice panel must hold it, or the branch is never taken.
void checkBranches(plat::Content& content, const SceneScript& s, plat::CheckReport& report) {
  if (s.branchCount() < 1 || !content.hasScene(s.scene)) return;
  const plat::BehaviourDesc* player = nullptr;
  try {
    player = findBehaviour(content.scene(s.scene).objects, s.cls);
  } catch (const std::exception&) {
    return;  // the scene's own problem is reported by its load
  }
  if (!player) {
    report.errors.push_back(s.file + ":1: the scene '" + s.scene + "' has no behaviour of class " + s.cls +
                            ": nothing plays this script");
    return;
  }
  // "choice" is the field name that ScenePlayer::describeFrame registers, so a rename there has to
  // be followed here.
  auto field = std::find_if(player->fields.begin(), player->fields.end(), [](auto& f) { return f.first == "choice"; });
  if (field == player->fields.end() || field->second.items.empty() || field->second.items[0].empty()) {
    report.errors.push_back(s.file + ":" + std::to_string(s.segments[1].fileLine) + ": the scene '" + s.scene +
                            "' gives " + s.cls + " no choice panel ('choice: <template>'), so no branch opens");
    return;
  }
  const std::string& panel = field->second.items[0];
  if (!content.hasTemplate(panel)) return;  // reported by the scene's load
  const plat::ObjectDesc* d = nullptr;
  try {
    d = &content.templ(panel);
  } catch (const std::exception&) {
    return;
  }
  for (auto& seg : s.segments)
    if (seg.number > 0 && !hasObjectNamed(*d, seg.button))
      report.errors.push_back(s.file + ":" + std::to_string(seg.buttonLine ? seg.buttonLine : seg.fileLine) +
                              ": branch " + std::to_string(seg.number) + " is opened by \"" + seg.button +
                              "\", but the choice panel '" + panel +
                              "' has no such button: the branch can never be taken");
}

// Every scene script: read in full, matched with its class and scene, its exits leading to scenes
// that exist, its branches to buttons that exist, and reviewed line by line.
void checkScripts(plat::Content& content, const plat::ClassRegistry& classes, plat::CheckReport& report) {
  fs::path dir = content.dir() / "scripts";
  if (!fs::is_directory(dir)) return;
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".yaml") files.push_back(e.path());
  // The order of a directory listing is unspecified; sorting keeps the reports in the same order
  // from run to run.
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    std::vector<plat::ContentError> errors;
    SceneScript s = readSceneScript(f.string(), errors);
    for (auto& e : errors) report.errors.push_back(e.what());
    // Without a class name the head could not be read. Its problem is already noted, and the
    // checks below would have nothing to match.
    if (s.cls.empty()) continue;
    // sceneScript looks for the file by class name, so a script filed under another name would not
    // be found.
    if (s.cls != f.stem().string())
      report.errors.push_back(f.string() + ":1: the script of class " + f.stem().string() + " names class " + s.cls +
                              ": the file is named after its class");
    if (!classes.find(s.cls)) report.errors.push_back(f.string() + ":1: no scene class named " + s.cls);
    if (!content.hasScene(s.scene))
      report.errors.push_back(f.string() + ":1: no scene \"" + s.scene + "\" for this script");
    for (auto& seg : s.segments)
      for (auto& [n, st] : seg.steps) {
        if (st.kind != ScriptStep::Kind::Exit) continue;
        if (content.hasScene(st.exitTarget))
          report.reached.insert(st.exitTarget);
        else
          report.errors.push_back(f.string() + ":" + std::to_string(st.exitLine) + ": step " + std::to_string(n) +
                                  ": the exit leads to \"" + st.exitTarget + "\", and no scene has that name");
      }
    checkBranches(content, s, report);
    reviewSceneScript(s, report.errors, report.warnings);
  }
}

void walkObjects(const std::vector<plat::ObjectDesc>& objects,
                 const std::function<void(const plat::ObjectDesc&)>& visit) {
  for (auto& o : objects) {
    visit(o);
    walkObjects(o.children, visit);
  }
}

// The texts that scenes and templates give in French and Spanish keep the same typography as the
// scripts' lines.
void checkSceneTexts(plat::Content& content, const plat::ClassRegistry&, plat::CheckReport& report) {
  std::set<std::string> seen;  // a block's text is met again in every scene that includes it
  auto visit = [&](const plat::ObjectDesc& o) {
    for (auto& b : o.behaviours)
      for (auto& [name, raw] : b.fields) {
        // The field's name gives the language; texts in other fields are passed over.
        int language = name == "french" ? 1 : name == "spanish" ? 2 : -1;
        if (language < 0 || raw.list || raw.items.empty()) continue;
        for (auto& p : typographyProblems(raw.items[0], language)) {
          std::string line =
              o.file + ":" + std::to_string(raw.line) + ": " + kLangNames[language] + " text of '" + o.name + "': " + p;
          if (seen.insert(line).second) report.errors.push_back(line);
        }
      }
  };
  for (auto& name : content.sceneNames()) {
    // A scene that does not load is passed over, so that the rest are still checked.
    try {
      walkObjects(content.scene(name).objects, visit);
    } catch (const std::exception&) {
    }
  }
  for (auto& name : content.templateNames()) {
    try {
      walkObjects({content.templ(name)}, visit);
    } catch (const std::exception&) {
    }
  }
}

// The scenes the game's screens load by name: their buttons, and the gallery's replays.
struct ScreenTargets {
  const char* cls;
  std::vector<const char*> scenes;
};

// The names are written by hand: a screen that comes to load another scene needs its row changed
// here, or the check goes on with the old name.
const std::vector<ScreenTargets>& screenTargets() {
  static const std::vector<ScreenTargets> t = {
      {"TitleMenu", {"test Scene", "Credits", "Outfits", "test", "Endings"}},
      {"creditsscene", {"test Scene", "Title", "Secret Options", "Credits"}},
      {"SecretOptions", {"test Scene", "Title", "Secret Options", "Credits"}},
      {"Closet", {"test Scene", "Title", "Credits", "Secret Options"}},
      {"FaceMovement", {"Title"}},
  };
  return t;
}

void checkScreenTargets(plat::Content& content, const plat::ClassRegistry&, plat::CheckReport& report) {
  for (auto& name : content.sceneNames()) {
    const plat::SceneDesc* scene = nullptr;
    try {
      scene = &content.scene(name);
    } catch (const std::exception&) {
      continue;
    }
    auto target = [&](const std::string& file, int line, const std::string& what, const std::string& to) {
      if (content.hasScene(to))
        report.reached.insert(to);
      else
        report.errors.push_back(file + ":" + std::to_string(line) + ": " + what + " loads the scene \"" + to +
                                "\", and no scene has that name");
    };
    // A class brings in its targets only where it sits on an object of a scene; a row in the table
    // alone marks nothing as reached.
    walkObjects(scene->objects, [&](const plat::ObjectDesc& o) {
      for (auto& b : o.behaviours)
        for (auto& t : screenTargets())
          if (b.cls == t.cls)
            for (const char* to : t.scenes) target(o.file, b.line, "a button of " + b.cls, to);
      for (auto& row : endingscenes::kTable)
        if (o.name == row.button) target(o.file, o.line, "the gallery's '" + o.name + "'", row.scene);
    });
  }
}

}  // namespace

// Hands the three checks to the registry, which is why they share one signature even where the
// classes are not used. A new check in this file has to be added here to run.
void addStoryReviewers(plat::ClassRegistry& registry) {
  registry.addReviewer(checkScripts).addReviewer(checkSceneTexts).addReviewer(checkScreenTargets);
}

}  // namespace story
