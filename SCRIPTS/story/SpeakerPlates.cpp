/*
 * Finds a speaker code's style in two constant tables, scene rows before shared ones, and returns
 * a pointer into them that stays valid for the whole run.
 */
#include "SCRIPTS/story/SpeakerPlates.h"

#include <cstring>

namespace story {

namespace {

const PlateRow kRows[] = {
    {1, "y", {"You", "Vous", "Tú"}, {100, 100, 100}},
    {2, "h", {"Marisot", "Marisot", "Marisot"}, {100, 100, 100}},
    {3, "n", {" ", " ", " "}, {100, 100, 100}},
    {4, "i", {"You (thinking)", "Vous (pensant)", "Tú (pensando)"}, {65, 55, 65}},
    {5, "c", {"Police", "Police", "Policia"}, {100, 100, 100}},
};

struct SceneRow {
  const char* sceneClass;
  int language;  // -1: every language
  PlateRow row;
};

// Code 6 has no shared row, so outside the two classes listed with it the lookup gives null.
const SceneRow kSceneRows[] = {
    {"Scene4GoodTimeMachineEnding", -1, {5, "c", {"Computer", "Ordinateur", "Computadora"}, {80, 100, 80}}},
    {"insaneending", -1, {6, "nn", {"Psychiatrist", "Psychiatre", "Psiquiatra"}, {65, 65, 65}}},
    {"ReturnToHospitalScriptEnding", -1, {6, "nu", {"Nurse", "Infirmière", "Enfermera"}, {100, 100, 100}}},
    {"Scene2IgnoredEnding", 2, {4, "i", {"You (thinking)", "Vous (pensant)", "Tú (Pensando)"}, {65, 55, 65}}},
};

}  // namespace

const PlateRow* plateRow(const std::string& sceneClass, int code, int language) {
  // Must run before the shared loop: code 5 in Scene4GoodTimeMachineEnding then gives "Computer",
  // not "Police".
  for (auto& s : kSceneRows)
    if (s.row.code == code && sceneClass == s.sceneClass && (s.language < 0 || s.language == language)) return &s.row;
  for (auto& r : kRows)
    if (r.code == code) return &r;
  return nullptr;
}

}  // namespace story
