/*
 * Hides the prologue's pieces before the shared scene start runs, then counts the endings seen so
 * that the choice can offer the matching panel. The rest of the play comes from ScenePlayer,
 * steered by the overrides in the header.
 */
#include "SCRIPTS/story/prologue/TestScript.h"

#include "SCRIPTS/shared/PrefKeys.h"
#include "SCRIPTS/stage/StageUtil.h"

void TestScript::describe(plat::ClassBuilder<TestScript>& c) {
  ScenePlayer::describeFrame(c);
  c.field("choice1", &TestScript::choice1)
      .field("choice2", &TestScript::choice2)
      .field("stuff1", &TestScript::stuff1)
      .field("stuff2", &TestScript::stuff2)
      .field("stuff3", &TestScript::stuff3)
      .field("stuff4", &TestScript::stuff4)
      .field("stuff5", &TestScript::stuff5)
      .field("stuff6", &TestScript::stuff6)
      .field("marisotSurprised", &TestScript::marisotSurprised)
      .field("unlockDialogue", &TestScript::unlockDialogue)
      .field("endingTotal", &TestScript::endingTotal);
}

void TestScript::start() {
  plat::Engine& e = engine();
  prefkeys::WhichOne.write(e.prefs(), 1);
  // The layout's start has placed the rewind button by now.
  stuff7 = e.find("Rewind(Clone)");
  stuff8 = e.find("Textrewind");
  // Everything starts at alpha 0; all of these except `scene` are also the pieces
  // openingFadePieces() returns.
  for (plat::ObjRef o : {scene, bar, stuff1, stuff2, stuff3, stuff4, stuff5, stuff6, stuff7, stuff8})
    stage::setMaterialAlpha(o.get(), 0);
  ScenePlayer::start();
  // Counted afresh at each start, since the field can also be set from outside through describe().
  endingTotal = 0;
  for (int k = 1; k <= prefkeys::kEndingCount; ++k)
    if (prefkeys::Ending.read(e.prefs(), k) == 1) ++endingTotal;
}

plat::TemplateRef TestScript::choicePanel() {
  // The highest limit comes first: a total of 12 passes both tests and must stop here, while 7
  // falls through to choice1.
  if (endingTotal >= 10) return choice;
  if (endingTotal >= 5) return choice1;
  return choice2;
}
