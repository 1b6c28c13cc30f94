#pragma once
// Used by: every story scene's ScenePlayer (data, not a class of its own).
// Scene scripts: one story scene's numbered steps, with every line in English, French and Spanish,
// read from content/scripts/<Class>.yaml (docs/content-format.md). The scene player runs them.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/content.h"

namespace story {

inline constexpr int kLanguages = 3;  // 0 English, 1 French, 2 Spanish

struct ScriptEvent {
  enum class Kind {
    Move,            // a heroine move with its speed: name is the message ("moveCenter")
    Jump,            // "jump" or "doubleJump": name is the message
    Face,            // name is the face field ("marisotSmile")
    OffStage,        // the heroine put at (100, 100, 100) at once
    UnlockNext,      // value: the EndingNumber
    Playthroughs,    // one more play
    Music,           // value: the music object's volume, 0 or 1
    Flash,           // the screen flash (forward only)
    IntroCard,       // the intro card (forward only; rewinding passes the step)
    OpeningFade,     // the interface fades in before the line
    BackgroundFade,  // the background fades in before the line
    BackgroundTransition,
    Unlock,  // clears the advance lock before the line, so a tap may complete its reveal
  };
  Kind kind;
  std::string name;
  int value = 0;
};

// What a step does in one language: its speaker (none keeps the plate) and its events.
struct StepAction {
  std::optional<int> speaker;
  std::vector<ScriptEvent> events;
};

struct ScriptStep {
  enum class Kind { Content, ChoicePoint, Card, Exit, Transition };
  int number = 0;
  Kind kind = Kind::Content;
  StepAction action;
  std::array<std::optional<StepAction>, kLanguages> overrides;
  std::array<std::string, kLanguages> lines;
  std::string exitTarget;
  int fileLine = 0;
  std::array<int, kLanguages> lineAt{};             // the file line of each language's line
  std::array<bool, kLanguages> sameOnPurpose{};     // `same`: this line matches the English one on purpose
  std::array<int, kLanguages> aliasOf{-1, -1, -1};  // a YAML alias: the language of the line it copies
  int exitLine = 0;

  const StepAction& actionIn(int language) const { return overrides[language] ? *overrides[language] : action; }
  bool has(ScriptEvent::Kind k, int language) const {
    for (auto& e : actionIn(language).events)
      if (e.kind == k) return true;
    return false;
  }
};

struct ScriptSegment {
  int number = 0;
  std::string button;  // the choice button that opens a branch ("Choice 1")
  std::string key;     // the ChoiceKey it stores ("Choice 9"); empty: none
  int keyNumber = 0;   // its number (9)
  int fileLine = 0;
  int buttonLine = 0;
  int keyLine = 0;
  std::map<int, ScriptStep> steps;
  int firstStep() const { return steps.empty() ? 0 : steps.begin()->first; }
  const ScriptStep* at(int n) const {
    auto it = steps.find(n);
    return it == steps.end() ? nullptr : &it->second;
  }
};

struct SceneScript {
  std::string cls;
  std::string scene;
  int ending = 0;  // EndingNumber of an ending scene
  std::string file;
  std::vector<ScriptSegment> segments;  // segment 0, then the branches in order
  int branchCount() const { return static_cast<int>(segments.size()) - 1; }
};

// The card text of an EndingCard in a language.
std::string endingCardText(int ending, int language);

// The face fields a face event may name.
const std::vector<std::string>& faceNames();

// The letter reveal's automatic line break, counted after each letter: `count` is the number of
// letters on the current display line, `pending` the count at which the next break goes in (-20:
// none). True when a line break goes in after this letter. A break is made pending only when the
// next letter is a space, right after one of the display line's letters 42 to 90.
inline bool breakAfterLetter(int& count, int& pending, bool nextIsSpace) {
  int c = count;
  count = c + 1;
  if (c == pending) {
    count = 0;
    pending = -20;
    return true;
  }
  if (c >= 41 && c <= 89 && nextIsSpace) pending = c + 1;
  return false;
}

// How a line breaks in the letter reveal: the display lines it shows as.
std::vector<std::string> displayLines(const std::string& line);

// Loads and checks content/scripts/<cls>.yaml; kept by the content. Throws plat::ContentError.
const SceneScript& sceneScript(plat::Content& content, const std::string& cls);

// The content check's reviews of the story: every scene script read in full and matched with its class,
// scene, exits and branch buttons; the French and Spanish texts of scenes; the scenes screens load.
void addStoryReviewers(plat::ClassRegistry& registry);

// Reads a script file without keeping it (tests, checks). Throws the first problem.
SceneScript readSceneScript(const std::string& file);

// Reads as much of a script file as can be read, adding every problem found to `errors`, each as
// "file:line: message"; the steps that could not be read are left out.
SceneScript readSceneScript(const std::string& file, std::vector<plat::ContentError>& errors);

// What the content check adds to reading a script: every line's typography and translation, the
// speakers the scene defines, the keys its branches store. Errors and warnings are "file:line: message".
void reviewSceneScript(const SceneScript& s, std::vector<std::string>& errors, std::vector<std::string>& warnings);

// Typography problems of one text in a language (0 English, 1 French, 2 Spanish), in a writer's words:
// an unclosed ¿ ¡ or «, a French plain space before ? ! : ; » or after «.
std::vector<std::string> typographyProblems(const std::string& text, int language);

}  // namespace story
