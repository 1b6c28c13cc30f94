#pragma once
// Runs on: every story scene (the base of each scene class, on "Text").
// The frame that every story scene class runs: start, per-frame input (tap, Skip, rewind, the
// in-scene menu, choices), the script pass over the scene's script, the letter reveal with its name
// plate, and the exits. A scene class is a ScenePlayer with its own script file, and its own
// class-wide pointer pick and advance lock (see SceneClass below).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SCRIPTS/story/SceneScript.h"
#include "platform/component_ref.h"
#include "platform/engine.h"

class ScenePlayer : public plat::Behaviour {
 public:
  // Held once per scene class for the whole run, never reset by a load.
  struct ClassWide {
    plat::ObjRef hit2d;     // the object under the pointer, refreshed each frame
    bool disabled = false;  // the advance lock
  };
  virtual ClassWide& classWide() = 0;

  // Fields, in declaration order.
  plat::ComponentRef<plat::TextLabel> tm;  // its own label, the line being revealed
  int scene1Progress = 0;
  plat::Vec3 ray;
  int totalCounter = 0;
  plat::Color y, h, n, i, c;  // the plate colours, by the name each speaker's plate row gives
  int colorNumber = 0;
  plat::ObjRef bgm;
  plat::ObjRef scene;
  float fade = 0;
  int chara = 0;
  plat::ObjRef names;
  plat::ComponentRef<plat::TextLabel> tmNames;  // the name plate's label, on `names`
  plat::ObjRef star;
  plat::Vec3 starOriginalPos;
  plat::TemplateRef choice;
  bool choiceWait = false;
  int whichChoice = 0;
  plat::Sound clickSound;
  std::string str;
  plat::Sound textSound;
  float speed = 0;
  bool ready = false;
  int inCheck = 0;
  std::optional<std::string> line;
  bool finisher = false;
  int activateEnter = 0;
  float oldSpeed = 0;
  plat::ComponentRef<plat::SpriteRenderer> spot1tex;  // the heroine's picture, on `spot1`
  plat::ObjRef spot1;
  plat::ObjRef bar;
  std::string onClick;
  plat::ObjRef insObj;
  plat::TemplateRef screenFlash;
  plat::TemplateRef marisotIntro;
  plat::Sprite marisotAngry, marisotAngryMouthOpen, marisotBlank, marisotBlankEyes, marisotCatMouth, marisotCrying,
      marisotCryingDown, marisotEmbarrassed, marisotSmile, marisotEvilSmile, marisotFreaked, marisotShocked,
      marisotThinking, marisotTriangleMouth;
  plat::ObjRef insMenu;
  bool whichWay = false;  // rewinding: the pass steps the counter back

  // Operations, in method-table order.
  void start() override;
  void update() override;
  virtual plat::Routine changeText();
  virtual plat::Routine changeTextFrench();
  virtual plat::Routine changeTextSpanish();
  virtual plat::Routine AnimateText(std::string strComplete);
  virtual plat::Routine menuer();
  virtual void callAgain();

  // The frame's fields and operations, for a scene class's own table.
  template <class T>
  static void describeFrame(plat::ClassBuilder<T>& c);

 protected:
  // What a scene class may change of the frame.
  virtual const story::SceneScript& script();
  virtual const plat::Color* colourField(const std::string& name);
  virtual plat::Sprite* faceField(const std::string& name);
  virtual plat::TemplateRef choicePanel() { return choice; }
  virtual plat::Vec3 choicePanelPosition() { return {}; }
  virtual double exitWait(int /*language*/) { return 0.6; }
  virtual double menuWait() { return 0.6; }
  virtual void fadeMusic();  // every exit and the menu's return
  virtual std::vector<plat::ObjRef> openingFadePieces() { return {bar}; }
  virtual void afterSpot1tex() {}
  // What a BackgroundTransition does to the background once it has faded out.
  struct BackgroundChange {
    float y, x;  // the background's new place
    plat::ComponentRef<plat::SpriteRenderer> sceneTex;
    plat::Sprite newScene;
    plat::TemplateRef petals;  // placed when the picture is swapped, if set
  };
  virtual const BackgroundChange* backgroundChange() { return nullptr; }

  void dispatch();  // the language dispatch: starts the pass of the stored language, if any
  int language() const;
  void playClick();
  bool pointerOver(const std::string& name) const { return nameUnderPointer_ && *nameUnderPointer_ == name; }

 private:
  plat::Routine pass(int language);
  // Routines take their steps by value (platform/routine.h).
  plat::Routine carryOut(story::ScriptStep st, int language);
  plat::Routine exit(story::ScriptStep st, int language);
  plat::Routine openingFade();
  plat::Routine backgroundTransition();
  plat::Routine backgroundFade();
  void runEvent(const story::ScriptEvent& e);
  void branchBackOut();
  void stylePlate(int language);
  void takeChoice(int k);
  void addLetter(const std::vector<std::string>& letters, std::size_t& next, int& count);

  std::optional<std::string> nameUnderPointer_;
  int blink1_ = 0;
};

// The base of every scene class: gives it a class-wide pair of its own.
template <class Derived, class Base = ScenePlayer>
class SceneClass : public Base {
 public:
  struct Tag {
    ScenePlayer::ClassWide cw;
  };
  ScenePlayer::ClassWide& classWide() override { return this->engine().template classWide<Tag>().cw; }
  static ScenePlayer::ClassWide& classWideIn(plat::Engine& e) { return e.classWide<Tag>().cw; }
};

template <class T>
void ScenePlayer::describeFrame(plat::ClassBuilder<T>& c) {
  c.field("scene1Progress", &T::scene1Progress)
      .field("y", &T::y)
      .field("h", &T::h)
      .field("n", &T::n)
      .field("i", &T::i)
      .field("c", &T::c)
      .field("colorNumber", &T::colorNumber)
      .field("bgm", &T::bgm)
      .field("scene", &T::scene)
      .field("fade", &T::fade)
      .field("chara", &T::chara)
      .field("names", &T::names)
      .field("star", &T::star)
      .field("choice", &T::choice)
      .field("choiceWait", &T::choiceWait)
      .field("whichChoice", &T::whichChoice)
      .field("clickSound", &T::clickSound)
      .field("textSound", &T::textSound)
      .field("speed", &T::speed)
      .field("oldSpeed", &T::oldSpeed)
      .field("spot1", &T::spot1)
      .field("bar", &T::bar)
      .field("screenFlash", &T::screenFlash)
      .field("marisotIntro", &T::marisotIntro)
      .field("marisotAngry", &T::marisotAngry)
      .field("marisotAngryMouthOpen", &T::marisotAngryMouthOpen)
      .field("marisotBlank", &T::marisotBlank)
      .field("marisotBlankEyes", &T::marisotBlankEyes)
      .field("marisotCatMouth", &T::marisotCatMouth)
      .field("marisotCrying", &T::marisotCrying)
      .field("marisotCryingDown", &T::marisotCryingDown)
      .field("marisotEmbarrassed", &T::marisotEmbarrassed)
      .field("marisotSmile", &T::marisotSmile)
      .field("marisotEvilSmile", &T::marisotEvilSmile)
      .field("marisotFreaked", &T::marisotFreaked)
      .field("marisotShocked", &T::marisotShocked)
      .field("marisotThinking", &T::marisotThinking)
      .field("marisotTriangleMouth", &T::marisotTriangleMouth)
      .field("whichWay", &T::whichWay);
  c.message("changeText", &T::changeText)
      .message("changeTextFrench", &T::changeTextFrench)
      .message("changeTextSpanish", &T::changeTextSpanish)
      .message("menuer", &T::menuer)
      .message("callAgain", &T::callAgain);
}

// A scene class with nothing but the frame and its script.
#define MARISOT_SCENE_CLASS(Name)                                                        \
  class Name : public SceneClass<Name> {                                                 \
   public:                                                                               \
    static void describe(plat::ClassBuilder<Name>& c) { ScenePlayer::describeFrame(c); } \
  };
