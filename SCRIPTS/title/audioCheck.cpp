/*
 * Looks up the object's sprite once and then sets its picture from the preference on every frame,
 * so a volume change needs no message to reach the icon.
 */
#include "SCRIPTS/title/audioCheck.h"

#include "SCRIPTS/shared/PrefKeys.h"

void audioCheck::describe(plat::ClassBuilder<audioCheck>& c) {
  c.field("tex1", &audioCheck::tex1)
      .field("tex2", &audioCheck::tex2)
      .field("tex3", &audioCheck::tex3)
      .field("tex4", &audioCheck::tex4);
}

void audioCheck::start() { myRenderer = object().sprite ? &*object().sprite : nullptr; }

void audioCheck::update() {
  if (!myRenderer) return;
  // Exact comparisons: only the four steps are ever stored.
  float v = prefkeys::Volume.read(engine().prefs());
  // The literals need their `f`: a float 0.7 does not equal the double 0.7. Any other value leaves
  // the picture as it was.
  if (v == 1.0f)
    myRenderer->picture = tex1.name;
  else if (v == 0.7f)
    myRenderer->picture = tex2.name;
  else if (v == 0.4f)
    myRenderer->picture = tex3.name;
  else if (v == 0.0f)
    myRenderer->picture = tex4.name;
}
