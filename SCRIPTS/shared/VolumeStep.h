#pragma once
// Used by: "Title" and the in-scene menu (a helper, not a class of its own).
// The volume button's cycle 1 -> 0.7 -> 0.4 -> 0 -> 1, shared by the title's and the in-scene
// menu's "audio" buttons. The stored float is compared exactly, re-read for each comparison; any
// other stored value is left alone.
#include "SCRIPTS/shared/PrefKeys.h"
#include "platform/engine.h"

namespace volumestep {

inline constexpr float kSteps[] = {1.0f, 0.7f, 0.4f, 0.0f};

// Moves "Volume" on and applies it to the listener; false when the stored value is no step. The
// listener changes first: the store's save waits on the disk, and the button's click, already queued,
// must not be mixed at the old volume meanwhile.
inline bool advance(plat::Engine& engine) {
  auto& prefs = engine.prefs();
  float next;
  if (prefkeys::Volume.read(prefs) == 1.0f)
    next = 0.7f;
  else if (prefkeys::Volume.read(prefs) == 0.7f)
    next = 0.4f;
  else if (prefkeys::Volume.read(prefs) == 0.4f)
    next = 0.0f;
  else if (prefkeys::Volume.read(prefs) == 0.0f)
    next = 1.0f;
  else
    return false;
  engine.setListenerVolume(next);
  prefkeys::Volume.write(prefs, next);
  return true;
}

}  // namespace volumestep
