#pragma once
// Used by: every story scene's ScenePlayer (a table, not a class of its own).
// The SpeakerCode table: for each code, the colour field that tints the line and the plate, and the
// plate's text and font size in English, French and Spanish. A few scenes have rows of their own.
#include <array>
#include <string>

namespace story {

struct PlateRow {
  int code;
  const char* colour;  // the colour field: "y", "h", "n", "i", "c", "nn", "nu"
  std::array<const char*, 3> text;
  std::array<int, 3> size;
};

// The row that styles `code` in a scene class and language, or null: such a code styles nothing.
const PlateRow* plateRow(const std::string& sceneClass, int code, int language);

}  // namespace story
