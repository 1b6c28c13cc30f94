/*
 * Replaces label texts according to the stored language, once, when the object awakes. The "Skip"
 * relabelling comes first and works on another object, so it does not need a label on this one.
 * The object's own label follows, with its line breaks decoded on the way.
 */
#include "SCRIPTS/stage/DifferentLanguage.h"

#include "SCRIPTS/shared/PrefKeys.h"

namespace {

// The editor cannot hold a line break, so the texts spell it as backslash-n.
std::string withLineBreaks(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The length test lets a backslash at the very end through as an ordinary character instead of
    // reading past the text.
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      // Skips the n as well: the four characters a, backslash, n, b become three.
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

void DifferentLanguage::describe(plat::ClassBuilder<DifferentLanguage>& c) {
  c.field("french", &DifferentLanguage::french)
      .field("frenchSize", &DifferentLanguage::frenchSize)
      .field("spanish", &DifferentLanguage::spanish)
      .field("spanishSize", &DifferentLanguage::spanishSize)
      .field("rewinder", &DifferentLanguage::rewinder);
}

void DifferentLanguage::awake() {
  plat::Engine& e = engine();
  auto language = [&] { return prefkeys::Language.read(e.prefs()); };

  if (rewinder) {
    plat::Object* skip = e.find("Skip");
    plat::Object* label = skip ? skip->child(0) : nullptr;
    if (label && label->text) {
      if (language() == 1) {
        label->text->text = "passer";
        label->text->fontSize = 70;
        label->setLocalPosition({-0.687f, 0.209f, -0.9107f});
      } else if (language() == 2) {
        label->text->text = "saltar";
        label->text->fontSize = 70;
        label->setLocalPosition({-0.6f, 0.209f, -0.9107f});
      }
    }
  }
  // For language 0 cow is not fetched here, so the editor's text and size normally stay.
  if (language() != 0) cow = object().text ? &*object().text : nullptr;
  if (!cow) return;
  if (language() == 1 && !french.empty()) {
    cow->text = withLineBreaks(french);
    // The size is looked at only when a text was given; a size alone changes nothing.
    if (frenchSize != 0) cow->fontSize = frenchSize;
  }
  if (language() == 2 && !spanish.empty()) {
    cow->text = withLineBreaks(spanish);
    if (spanishSize != 0) cow->fontSize = spanishSize;
  }
}
