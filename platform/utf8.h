// Well-formed UTF-8, one letter at a time: the trace, the YAML reader and the content check agree on what
// a letter is.
#pragma once

#include <cstddef>
#include <string_view>

namespace plat {

// The length of the well-formed UTF-8 sequence at the start of `s` (1 for ASCII; no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0 where none starts there.
inline std::size_t utf8Length(std::string_view s) {
  if (s.empty()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
  if (c < 0xC2 || c > 0xF4 || s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((b(i) & 0xC0) != 0x80) return 0;
  if (c == 0xE0 && b(1) < 0xA0) return 0;  // overlong
  if (c == 0xED && b(1) > 0x9F) return 0;  // a surrogate
  if (c == 0xF0 && b(1) < 0x90) return 0;  // overlong
  if (c == 0xF4 && b(1) > 0x8F) return 0;  // past U+10FFFF
  return n;
}

}  // namespace plat
