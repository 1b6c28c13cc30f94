// How the English lines punctuate what they quote, over every scene script: a title or phrase quoted
// inside a sentence leaves the sentence's full stop or comma outside its quotes, and a quote that ends
// with its own "!" or "?" takes no second stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "SCRIPTS/story/SceneScript.h"
#include "platform/content.h"

namespace {

// Where the rule breaks, or empty. A quote opened straight after a word ("humming "Sugar Bomb."")
// is part of the sentence; one opened after a comma or at the start is speech, and keeps its stop.
std::string quoteFault(const std::string& line) {
  static const std::regex stopInsidePhrase(R"([A-Za-z] "[^"]*[.,]")");
  static const std::regex doubledStop(R"([!?]"[.,])");
  if (std::regex_search(line, doubledStop)) return "a second stop after the quote's own";
  if (std::regex_search(line, stopInsidePhrase)) return "the sentence's stop inside a quoted phrase";
  return {};
}

TEST(EnglishLines, QuotesFollowOneRule) {
  struct Case {
    const char* line;
    bool fault;
  };
  const Case cases[] = {
      {"She skips ahead, humming \"Sugar Bomb\". What have I done?", false},
      {"She skips ahead, humming \"Sugar Bomb.\" What have I done?", true},
      {"He kept yelling about \"the schedule\", over and over.", false},
      {"He kept yelling about \"the schedule,\" over and over.", true},
      {"A man yelling \"Smile!\". Four hundred concerts.", true},
      {"A man yelling \"Smile!\" Four hundred concerts.", false},
      {"It says, \"Marisot and her manager.\" You're my MANAGER?", false},
      {"\"Goodnight, Mari! I'll write to you!\" The car door slams.", false},
      {"Who's \"they\"? What are you talking about?", false},
  };
  for (const Case& c : cases) EXPECT_EQ(quoteFault(c.line).empty(), !c.fault) << c.line;

  plat::Content content(MARISOT_CONTENT_DIR);
  int lines = 0;
  for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(MARISOT_CONTENT_DIR) / "scripts")) {
    if (file.path().extension() != ".yaml") continue;
    const story::SceneScript& script = story::sceneScript(content, file.path().stem().string());
    for (const story::ScriptSegment& segment : script.segments)
      for (const auto& [number, step] : segment.steps) {
        const std::string& line = step.lines[0];
        if (line.empty()) continue;
        ++lines;
        std::string fault = quoteFault(line);
        EXPECT_TRUE(fault.empty()) << script.file << " step " << number << ": " << fault << ": " << line;
      }
  }
  EXPECT_GT(lines, 500);
}

}  // namespace
