// The input-script parser: any bytes give commands or an error naming a line of the text.
#include <algorithm>
#include <sstream>

#include "fuzz_support.h"
#include "platform/backends/headless/runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  auto parsed = plat::parseInputScript(in);
  const long lines = 1 + std::count(text.begin(), text.end(), '\n');
  if (const plat::Error* e = plat::failed(parsed)) {
    FUZZ_EXPECT(e->line >= 1 && e->line <= lines && !e->message.empty());
    return 0;
  }
  for (const plat::ScriptCommand& c : std::get<0>(parsed)) {
    FUZZ_EXPECT(c.line >= 1 && c.line <= lines);
    FUZZ_EXPECT(c.count >= 0 && c.seconds >= 0);
  }
  return 0;
}
