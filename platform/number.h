#pragma once
// The one number reader of every text format of the game (content, input scripts, the preference file,
// songs): the whole text is the number, with nothing before or after it.
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace plat {

struct NumberRules {
  bool plus = true;    // a leading '+' is taken ("+3")
  bool finite = true;  // "inf" and "nan" are refused
};

template <class T>
std::optional<T> parseNumber(std::string_view s, NumberRules rules = {}) {
  if (rules.plus && s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  T v{};
  const char* end = s.data() + s.size();
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>)
    r = std::from_chars(s.data(), end, v, std::chars_format::general);
  else
    r = std::from_chars(s.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (rules.finite && !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace plat
