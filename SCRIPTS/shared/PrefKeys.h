#pragma once
// Used by: every screen and scene that reads or writes the store (keys, not a class).
// Every key the game keeps in the preference store, with its type, in one place: code names a key
// through this table and never spells it out. Only "Volume" is a float.
#include <string>

#include "platform/prefs.h"

namespace prefkeys {

struct IntKey {
  const char* name;
  int read(const plat::PreferenceStore& p) const { return p.getInt(name); }
  void write(plat::PreferenceStore& p, int v) const { p.setInt(name, v); }
};
struct FloatKey {
  const char* name;
  float read(const plat::PreferenceStore& p) const { return p.getFloat(name); }
  void write(plat::PreferenceStore& p, float v) const { p.setFloat(name, v); }
};
// A numbered family of int keys: "Ending7", "Choice 9".
struct IntKeyFamily {
  const char* prefix;
  std::string name(int n) const { return prefix + std::to_string(n); }
  int read(const plat::PreferenceStore& p, int n) const { return p.getInt(name(n)); }
  void write(plat::PreferenceStore& p, int n, int v) const { p.setInt(name(n), v); }
};

inline constexpr IntKey Language{"Language"};          // 0 English, 1 French, 2 Spanish
inline constexpr FloatKey Volume{"Volume"};            // 1, 0.7, 0.4 or 0
inline constexpr IntKey VolumeCheck{"volumeCheck"};    // first title start done
inline constexpr IntKey FirstTime{"firstTime"};        // the language chooser was shown once
inline constexpr IntKey FirstAttempt{"FirstAttempt"};  // the sign-in request was sent once
inline constexpr IntKey WhichOne{"whichOne"};          // always 1
inline constexpr IntKey UnlockNext{"UnlockNext"};      // the EndingNumber of the last card shown
inline constexpr IntKey Playthroughs{"Playthroughs"};  // endings played
inline constexpr IntKeyFamily Ending{"Ending"};        // "Ending1" .. "Ending16": that ending was reached
inline constexpr IntKeyFamily Choice{"Choice "};       // "Choice 1" .. "Choice 28": that choice was taken
inline constexpr IntKey IntroDone{"introDone"};        // the intro card was seen to its end
inline constexpr IntKey Chooser1{"chooser1"};          // touch-burst size level 1..4
inline constexpr IntKey Chooser2{"chooser2"};          // touch-burst colour 1..4
inline constexpr IntKey Supported{"supported"};        // the secret song sequence was completed
inline constexpr IntKey WhichOutfit{"whichOutfit"};    // 0..5: starter, casual, maid, school, swimsuit, idol
inline constexpr IntKey Shared{"Shared"};              // the sharing reward was earned (set from outside)
inline constexpr IntKey Tunnelko{"Tunnelko"};          // the other game's store page was opened

inline constexpr int kEndingCount = 16;
inline constexpr int kChoiceCount = 28;

}  // namespace prefkeys
