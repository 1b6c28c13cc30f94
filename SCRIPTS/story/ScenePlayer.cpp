/*
 * Plays a story scene: input in update() starts a pass, the pass steps a counter through the
 * script until a step yields a line, and that line is then revealed letter by letter. The place in
 * the story is held by scene1Progress, whichChoice and the direction whichWay, so going forward,
 * rewinding and taking a branch run through the same loop. Two locks hold input back: the
 * class-wide `disabled` during fades, panels and exits, and choiceWait while a choice is open. The
 * reveal lifts the first lock at its end, unless the line is a single space.
 */
#include "SCRIPTS/story/ScenePlayer.h"

#include <limits>

#include "SCRIPTS/shared/PrefKeys.h"
#include "SCRIPTS/shared/VolumeStep.h"
#include "SCRIPTS/stage/StageUtil.h"
#include "SCRIPTS/story/SpeakerPlates.h"
#include "SCRIPTS/title/TitleMenu.h"

using story::ScriptEvent;
using story::ScriptStep;

namespace {
constexpr plat::Vec3 kOutOfView{100, 100, 100};
// One above the highest step number the reader accepts (999), so a rewinding pass that starts here
// meets the main segment's last step first.
constexpr int kTurnaround = 1000;
const char* const kChoiceButtons[] = {"Choice 1", "Choice 2", "Choice 3", "Choice 4"};
}  // namespace

namespace story {
// Defined in SceneScript.cpp. The reveal and the reader's count of display lines must cut a text
// into the same letters.
std::vector<std::string> utf8Letters(const std::string& s);
}

// ---------------------------------------------------------------- start and input

void ScenePlayer::start() {
  colorNumber = -20;
  activateEnter = -20;
  speed = 0.01f;
  tm = &object();
  tmNames = names;
  // The pass moves the counter before it looks a step up, so a stored 0 becomes -1 and the first
  // pass lands on step 0.
  scene1Progress -= 1;
  spot1tex = spot1;
  afterSpot1tex();
  if (tm) tm->text = "";
  if (tmNames) tmNames->text = "";
  // Kept before dispatch(), since the pass moves the star out of view and AnimateText brings it
  // back to this place.
  if (star) starOriginalPos = star->position();
  dispatch();
}

int ScenePlayer::language() const { return prefkeys::Language.read(engine().prefs()); }

void ScenePlayer::dispatch() {
  switch (language()) {
    case 0:
      startRoutine(changeText());
      break;
    case 1:
      startRoutine(changeTextFrench());
      break;
    case 2:
      startRoutine(changeTextSpanish());
      break;
    default:
      break;  // no script in that language
  }
}

void ScenePlayer::callAgain() { dispatch(); }

void ScenePlayer::playClick() {
  if (object().audio) object().audio->playOneShot(clickSound.name);
}

// A press sets inCheck, and advanceOrComplete clears it when it acts, so one tap is spent once. On
// release, `tapped` compares the object under the pointer with the one the press began on.
void ScenePlayer::update() {
  plat::Engine& e = engine();
  ClassWide& cw = classWide();
  plat::Vec3 w = e.pointerWorld();
  ray = w;
  plat::Object* hit = e.pick(w);
  cw.hit2d = hit;
  nameUnderPointer_ = hit ? std::optional<std::string>(hit->name()) : std::nullopt;
  const plat::FrameInput& in = e.input();

  if (in.down) {
    inCheck = 1;
    if (hit) onClick = hit->name();
  }

  // A tap or a held Skip completes the line being revealed, or runs the script on.
  auto advanceOrComplete = [&] {
    // A refused tap leaves inCheck at 1, which the choice buttons at the end of update() still
    // need.
    if (inCheck != 1 || cw.disabled || choiceWait) return;
    inCheck = 0;
    if (ready)
      dispatch();
    else
      finisher = true;
  };

  // While Skip is held, the press is renewed each time it has been spent: one frame completes the
  // reveal, and a later one, once ready is set, starts the next pass.
  if (in.held && pointerOver("Skip") && onClick == "Skip") {
    if (inCheck == 0) inCheck = 1;
    advanceOrComplete();
  }

  if (!in.up) return;
  auto tapped = [&](const char* name) { return pointerOver(name) && onClick == name; };
  if (tapped("Menu")) {
    insMenu = e.instantiate(TitleMenu::classWide(e).menu, {});
    playClick();
  }
  if (tapped("menuReturn")) {
    startRoutine(menuer());
    playClick();
  }
  if (tapped("menuClose")) {
    playClick();
    e.destroy(insMenu.get());
  }
  if (tapped("audio")) {
    playClick();
    volumestep::advance(e);
  }

  // The choice buttons count here too, which turns whichWay forward before takeChoice starts the
  // branch; choiceWait keeps advanceOrComplete from acting on that tap.
  bool overAdvanceTarget = pointerOver("Scene") || pointerOver("Rewind(Clone)");
  for (const char* b : kChoiceButtons) overAdvanceTarget |= pointerOver(b);
  if (overAdvanceTarget) {
    if (pointerOver("Rewind(Clone)")) {
      whichWay = true;
      // A panel still open would hold choiceWait and the lock, and the rewind would go nowhere, so
      // it is removed and both are cleared first.
      if (insObj.alive()) {
        e.destroy(insObj.get());
        choiceWait = false;
        cw.disabled = false;
      }
    } else {
      whichWay = false;
    }
    advanceOrComplete();
  }

  if (ready && inCheck == 1 && choiceWait) {
    int branches = script().branchCount();
    for (int k = 1; k <= branches && k <= 4; ++k) {
      if (tapped(kChoiceButtons[k - 1])) {
        takeChoice(k);
        break;
      }
    }
  }
}

void ScenePlayer::takeChoice(int k) {
  plat::Engine& e = engine();
  whichChoice = k;
  e.log(std::to_string(k));
  playClick();
  choiceWait = false;
  scene1Progress = -1;
  classWide().disabled = false;
  e.destroy(insObj.get());
  dispatch();
  // Stored after the branch's first line has begun, whatever the language.
  const auto& seg = script().segments[k];
  if (seg.keyNumber > 0) prefkeys::Choice.write(e.prefs(), seg.keyNumber, 1);
}

// ---------------------------------------------------------------- the script pass

const story::SceneScript& ScenePlayer::script() { return story::sceneScript(engine().content(), classInfo().name); }

plat::Routine ScenePlayer::changeText() { return pass(0); }
plat::Routine ScenePlayer::changeTextFrench() { return pass(1); }
plat::Routine ScenePlayer::changeTextSpanish() { return pass(2); }

plat::Routine ScenePlayer::pass(int lang) {
  line.reset();
  if (star) star->setPosition(kOutOfView);
  const story::SceneScript& sc = script();
  for (const auto& seg : sc.segments) {
    // A turn that yields no line goes on to the next number. With the counter at 4 and lines at
    // steps 5 and 8, the next pass stops at 5, and the one after tries 6 and 7 before it stops at
    // 8.
    while (!line && whichChoice == seg.number) {
      // Move the counter one step; most turns reach an empty step and cost nothing more.
      int& p = scene1Progress;
      bool carry = true;
      if (!whichWay) {
        // branchBackOut put the counter here; should a tap have turned whichWay forward since, the
        // rewind is taken up again.
        if (p == kTurnaround) {
          whichWay = true;
          p = kTurnaround - 1;
          carry = false;
        } else {
          ++p;
        }
      } else {
        --p;
        if (seg.number == 0) {
          if (p <= seg.firstStep()) p = seg.firstStep();  // the RewindFloor
        } else if (p < 0) {
          // The branch's step 0 has been passed. whichChoice is now 0, so no later segment
          // matches, and this pass ends without a line to reveal.
          branchBackOut();
          carry = false;
        }
      }
      if (!carry) continue;
      if (const ScriptStep* st = seg.at(p)) co_await carryOut(*st, lang);
    }
  }
  stylePlate(lang);
  if (line) startRoutine(AnimateText(*line));
}

// Returns to the main segment in a second pass, as the loop of this one has already gone by
// segment 0. From 1000 the counter falls through 999, 998 and so on to the ChoicePoint, which
// opens the panel again. Code 10 leaves the plate unchanged, and the lock keeps taps out during
// the quarter second between.
void ScenePlayer::branchBackOut() {
  whichChoice = 0;
  chara = 10;
  scene1Progress = kTurnaround;
  classWide().disabled = true;
  choiceWait = true;
  invoke("callAgain", 0.25);
}

// A content step goes in a fixed order: speaker, events, line. The line comes last because it ends
// the pass's loop, which must not happen before the fades have been waited for. `st` is this
// routine's own copy, so `a` stays good across the waits.
plat::Routine ScenePlayer::carryOut(ScriptStep st, int lang) {
  plat::Engine& e = engine();
  const story::StepAction& a = st.actionIn(lang);
  switch (st.kind) {
    case ScriptStep::Kind::Exit:
      co_await exit(st, lang);
      co_return;
    case ScriptStep::Kind::Transition:
      co_await backgroundTransition();
      co_return;
    case ScriptStep::Kind::ChoicePoint:
      classWide().disabled = true;
      chara = a.speaker.value_or(chara);
      colorNumber = st.number;
      line = st.lines[lang];
      choiceWait = true;
      insObj = e.instantiate(choicePanel(), choicePanelPosition());
      co_return;
    case ScriptStep::Kind::Content:
    case ScriptStep::Kind::Card:
      break;
  }
  if (whichWay && st.has(ScriptEvent::Kind::IntroCard, lang)) {
    // Rewinding through the intro card's step only silences the music; the step shows nothing.
    for (auto& ev : a.events)
      if (ev.kind == ScriptEvent::Kind::Music) runEvent(ev);
    co_return;
  }
  if (a.speaker) chara = *a.speaker;
  for (auto& ev : a.events) {
    switch (ev.kind) {
      case ScriptEvent::Kind::OpeningFade:
        co_await openingFade();
        break;
      case ScriptEvent::Kind::BackgroundFade:
        co_await backgroundFade();
        break;
      case ScriptEvent::Kind::Flash:
        e.instantiate(screenFlash, {0, 0, -5});
        break;
      case ScriptEvent::Kind::IntroCard:
        classWide().disabled = true;
        insObj = e.instantiate(marisotIntro, {});
        break;
      default:
        runEvent(ev);
    }
  }
  line = st.lines[lang];
}

// Handles the events that finish at once. The others fall to the default, so an exit step, which
// sends all its events here, plays no fade.
void ScenePlayer::runEvent(const ScriptEvent& ev) {
  plat::Engine& e = engine();
  auto& prefs = e.prefs();
  switch (ev.kind) {
    case ScriptEvent::Kind::Move:
      e.sendMessage(spot1.get(), ev.name, ev.value);
      break;
    case ScriptEvent::Kind::Jump:
      e.sendMessage(spot1.get(), ev.name);
      break;
    case ScriptEvent::Kind::Face:
      if (plat::Sprite* f = faceField(ev.name); f && spot1tex) spot1tex->picture = f->name;
      break;
    case ScriptEvent::Kind::OffStage:
      if (spot1) spot1->setPosition(kOutOfView);
      break;
    case ScriptEvent::Kind::UnlockNext:
      prefkeys::UnlockNext.write(prefs, ev.value);
      break;
    case ScriptEvent::Kind::Playthroughs: {
      // The count only grows: at the largest int it stays there.
      int plays = prefkeys::Playthroughs.read(prefs);
      prefkeys::Playthroughs.write(prefs, plays == std::numeric_limits<int>::max() ? plays : plays + 1);
      break;
    }
    case ScriptEvent::Kind::Music:
      if (bgm && bgm->audio) bgm->audio->setVolume(static_cast<float>(ev.value));
      break;
    case ScriptEvent::Kind::Unlock:
      classWide().disabled = false;
      break;
    default:
      break;
  }
}

plat::Routine ScenePlayer::exit(ScriptStep st, int lang) {
  plat::Engine& e = engine();
  // A type B ending counts its play here, first.
  for (auto& ev : st.actionIn(lang).events) runEvent(ev);
  fadeMusic();
  // A single space ends the pass's loop and, unlike other lines, does not make the reveal lift the
  // lock, so taps stay shut out until the load.
  line = " ";
  chara = 3;
  whichChoice = 3;
  choiceWait = true;
  classWide().disabled = true;
  e.instantiate(TitleMenu::classWide(e).transfer, {});
  co_await plat::wait(exitWait(lang));
  e.loadScene(st.exitTarget);
  e.destroy(&object());
}

// The same way out as exit(), but with no script events to run, its own wait and the title screen
// as its goal.
plat::Routine ScenePlayer::menuer() {
  plat::Engine& e = engine();
  fadeMusic();
  line = " ";
  chara = 3;
  whichChoice = 3;
  choiceWait = true;
  classWide().disabled = true;
  e.instantiate(TitleMenu::classWide(e).transfer, {});
  co_await plat::wait(menuWait());
  e.loadScene("Title");
  e.destroy(&object());
}

void ScenePlayer::fadeMusic() { engine().sendMessage(bgm.get(), "musicFader"); }

// ---------------------------------------------------------------- the prologue's fades

plat::Routine ScenePlayer::openingFade() {
  classWide().disabled = true;
  // The alpha is written before it is raised, so 101 turns from 0 write 0, 0.01 and so on up to 1.
  // `fade` itself is not reset here: the value the scene gave it is the starting point.
  blink1_ = 0;
  auto pieces = openingFadePieces();
  do {
    for (auto& p : pieces) stage::setMaterialAlpha(p.get(), fade);
    co_await plat::wait(0.005);
    fade += 0.01f;
    ++blink1_;
  } while (blink1_ <= 100);
  classWide().disabled = false;
}

plat::Routine ScenePlayer::backgroundFade() {
  classWide().disabled = true;
  fade = 0;
  blink1_ = 0;
  do {
    stage::setMaterialAlpha(scene.get(), fade);
    co_await plat::wait(0.005);
    fade += 0.01f;
    ++blink1_;
  } while (blink1_ <= 100);
  classWide().disabled = false;
}

// ---------------------------------------------------------------- the background transition

plat::Routine ScenePlayer::backgroundTransition() {
  // Read after the waits of the fade-out, so what it points to must outlive them; BackgroundScene
  // keeps it in a member. With null the background fades out and in again without moving.
  const BackgroundChange* change = backgroundChange();
  plat::Engine& e = engine();
  fade = 1.0f;
  chara = 3;
  if (tm) tm->text = " ";
  if (tmNames) tmNames->text = " ";
  // Still set when this routine ends: the step gives no line, so the pass goes on, and the reveal
  // of the next line lifts it.
  classWide().disabled = true;
  int blink = 0;
  do {
    stage::setMaterialAlpha(scene.get(), fade);
    co_await plat::wait(0.005);
    fade -= 0.01f;
    ++blink;
  } while (blink < 101);
  if (change && scene) {
    plat::Vec3 p = scene->position();
    scene->setPosition({p.x, change->y, p.z});
    p = scene->position();
    scene->setPosition({change->x, p.y, p.z});
    if (auto* tex = change->sceneTex.get()) tex->picture = change->newScene.name;
    if (change->petals) e.instantiate(change->petals, {0, 11, 60}, plat::Quat::euler(90, 180, 0));
  }
  int blink2 = 0;
  do {
    stage::setMaterialAlpha(scene.get(), fade);
    co_await plat::wait(0.005);
    fade += 0.01f;
    ++blink2;
  } while (blink2 < 101);
}

// ---------------------------------------------------------------- plates and the letter reveal

const plat::Color* ScenePlayer::colourField(const std::string& name) {
  if (name == "y") return &y;
  if (name == "h") return &h;
  if (name == "n") return &n;
  if (name == "i") return &i;
  if (name == "c") return &c;
  return nullptr;
}

plat::Sprite* ScenePlayer::faceField(const std::string& name) {
  const std::pair<const char*, plat::Sprite*> faces[] = {
      {"marisotAngry", &marisotAngry},           {"marisotAngryMouthOpen", &marisotAngryMouthOpen},
      {"marisotBlank", &marisotBlank},           {"marisotBlankEyes", &marisotBlankEyes},
      {"marisotCatMouth", &marisotCatMouth},     {"marisotCrying", &marisotCrying},
      {"marisotCryingDown", &marisotCryingDown}, {"marisotEmbarrassed", &marisotEmbarrassed},
      {"marisotSmile", &marisotSmile},           {"marisotEvilSmile", &marisotEvilSmile},
      {"marisotFreaked", &marisotFreaked},       {"marisotShocked", &marisotShocked},
      {"marisotThinking", &marisotThinking},     {"marisotTriangleMouth", &marisotTriangleMouth}};
  for (auto& [n, f] : faces)
    if (name == n) return f;
  return nullptr;
}

void ScenePlayer::stylePlate(int lang) {
  const story::PlateRow* row = story::plateRow(classInfo().name, chara, lang);
  if (!row) return;  // code 10 and codes without a row leave the plate as it is
  const plat::Color* colour = colourField(row->colour);
  if (colour) {
    if (tm) tm->color = *colour;
    if (tmNames) tmNames->color = *colour;
  }
  if (tmNames) {
    tmNames->fontSize = row->size[lang];
    tmNames->text = row->text[lang];
  }
  if (chara == 3 || chara == 4) colorNumber = scene1Progress;
}

void ScenePlayer::addLetter(const std::vector<std::string>& letters, std::size_t& next, int& count) {
  str += letters[next];
  ++next;
  ++totalCounter;
  if (story::breakAfterLetter(count, activateEnter, next < letters.size() && letters[next] == " ")) str += '\n';
}

// Each wake-up looks at finisher: once it is set, the remaining letters are added in one go
// without waits. At 0.01 seconds a letter, a line of 100 letters otherwise takes at least about a
// second.
plat::Routine ScenePlayer::AnimateText(std::string strComplete) {
  ready = false;
  std::size_t next = 0;
  int count = 0;
  totalCounter = 0;
  str = "";
  const std::vector<std::string> letters = story::utf8Letters(strComplete);
  for (;;) {
    if (!finisher) {
      if (next >= letters.size()) break;
      addLetter(letters, next, count);
      if (tm) tm->text = str;
      co_await plat::wait(speed);
    } else {
      while (next < letters.size()) {
        addLetter(letters, next, count);
        if (tm) tm->text = str;
      }
      break;
    }
  }
  if (strComplete != " ") classWide().disabled = false;
  // Cleared so that the next line is revealed letter by letter again.
  finisher = false;
  ready = true;
  if (star) star->setPosition(starOriginalPos);
}
