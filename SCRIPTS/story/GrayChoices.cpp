#include "SCRIPTS/story/GrayChoices.h"

#include <algorithm>
#include <initializer_list>

#include "SCRIPTS/shared/PrefKeys.h"

namespace {

struct Row {
  int whichOne;
  std::initializer_list<int> choices;  // the "Choice N" keys that must all be 1
};

// Rows 1 to 4 are the prologue's labels (each arc's six choices); the route labels need both
// choices of the route that they lead to; a label that leads straight to an ending needs its own.
const Row kRows[] = {
    {1, {9, 10, 7, 8, 5, 6}},
    {2, {15, 16, 13, 14, 11, 12}},
    {3, {17, 18, 19, 20, 21, 22}},
    {4, {23, 24, 27, 28, 25, 26}},
    {9, {7, 8}},
    {10, {5, 6}},
    {15, {13, 14}},
    {16, {11, 12}},
    {17, {19, 20}},
    {18, {21, 22}},
    {23, {25, 26}},
    {24, {27, 28}},
    {5, {5}},
    {6, {6}},
    {7, {7}},
    {8, {8}},
    {11, {11}},
    {12, {12}},
    {13, {13}},
    {14, {14}},
    {19, {19}},
    {20, {20}},
    {21, {21}},
    {22, {22}},
    {25, {25}},
    {26, {26}},
    {27, {27}},
    {28, {28}},
};

}  // namespace

void GrayChoices::describe(plat::ClassBuilder<GrayChoices>& c) {
  c.field("gray", &GrayChoices::gray).field("whichOne", &GrayChoices::whichOne);
}

void GrayChoices::start() {
  tm = object().text ? &*object().text : nullptr;
  const auto& prefs = engine().prefs();
  for (const Row& row : kRows) {
    if (row.whichOne != whichOne) continue;
    bool explored = std::all_of(row.choices.begin(), row.choices.end(),
                                [&](int n) { return prefkeys::Choice.read(prefs, n) == 1; });
    if (explored && tm) tm->color = gray;
  }
  engine().removeBehaviour(this);
}
