#pragma once
// Reading content files: YAML values with the file and line of every problem.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/number.h"
#include "platform/yaml_doc.h"

namespace plat {

inline int lineOf(const YamlNode& n) { return n.Mark().line >= 0 ? n.Mark().line + 1 : 0; }

struct Reader {
  std::string file;

  [[noreturn]] void fail(const YamlNode& n, const std::string& msg) const { throw ContentError(file, lineOf(n), msg); }

  std::string str(const YamlNode& n) const {
    if (!n.IsScalar()) fail(n, "expected a text value");
    return n.Scalar();
  }
  float num(const YamlNode& n) const {
    if (!n.IsScalar()) fail(n, "expected a number");
    if (auto f = parseNumber<float>(n.Scalar())) return *f;
    fail(n, "'" + n.Scalar() + "' is not a number");
  }
  int integer(const YamlNode& n) const {
    if (!n.IsScalar()) fail(n, "expected a whole number");
    if (auto i = parseNumber<int>(n.Scalar())) return *i;
    fail(n, "'" + n.Scalar() + "' is not a whole number");
  }
  bool boolean(const YamlNode& n) const {
    std::string s = str(n);
    if (s == "true") return true;
    if (s == "false") return false;
    fail(n, "'" + s + "' is not true or false");
  }
  std::vector<float> nums(const YamlNode& n, std::size_t lo, std::size_t hi) const {
    if (!n.IsSequence() || n.size() < lo || n.size() > hi)
      fail(n, "expected a list of " + std::to_string(lo) + " to " + std::to_string(hi) + " numbers");
    std::vector<float> v;
    for (auto e : n) v.push_back(num(e));
    return v;
  }
  Vec3 vec3(const YamlNode& n, float z = 0) const {
    auto v = nums(n, 2, 3);
    return {v[0], v[1], v.size() > 2 ? v[2] : z};
  }
  Vec2 vec2(const YamlNode& n) const {
    auto v = nums(n, 2, 2);
    return {v[0], v[1]};
  }
  Color color(const YamlNode& n) const {
    auto v = nums(n, 3, 4);
    return {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
  }
  void keys(const YamlNode& n, std::initializer_list<const char*> allowed) const {
    if (!n.IsMap()) fail(n, "expected a map");
    for (auto kv : n) {
      std::string k = kv.first.Scalar();
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
        fail(kv.first, "unknown key '" + k + "'");
    }
  }
  RawValue raw(const YamlNode& n) const {
    RawValue r;
    r.line = lineOf(n);
    if (n.IsScalar()) {
      r.items.push_back(n.Scalar());
    } else if (n.IsSequence()) {
      r.list = true;
      for (auto e : n) r.items.push_back(str(e));
    } else if (n.IsNull()) {
      r.items.push_back("");
    } else {
      fail(n, "expected a value or a list of values");
    }
    return r;
  }
};

// Bounds far beyond any real content file, so that an alias bomb or a runaway value is refused at once
// instead of exhausting the time or the memory (the reader refuses nesting past kMaxYamlDepth).
inline constexpr long kMaxYamlNodes = 200000;  // counted as the loaders see them, aliases expanded
inline constexpr std::size_t kMaxYamlScalar = 10000;
inline constexpr std::uintmax_t kMaxYamlBytes = 4u << 20;

// Walks the tree as the loaders will, aliases expanded; throws at the first bound passed.
inline void checkYamlBounds(const std::string& file, const YamlNode& root) {
  long nodes = 0;
  auto walk = [&](auto&& self, const YamlNode& n) -> void {
    if (++nodes > kMaxYamlNodes)
      throw ContentError(file, lineOf(n),
                         "more than " + std::to_string(kMaxYamlNodes) + " values (aliases counted as often as used)");
    if (n.IsScalar() && n.Scalar().size() > kMaxYamlScalar)
      throw ContentError(file, lineOf(n),
                         "a value of " + std::to_string(n.Scalar().size()) + " bytes; a value holds at most " +
                             std::to_string(kMaxYamlScalar));
    if (n.IsSequence())
      for (auto& e : n) self(self, e);
    if (n.IsMap())
      for (auto& kv : n) {
        self(self, kv.first);
        self(self, kv.second);
      }
  };
  walk(walk, root);
}

// The first line up to `last` that opens a double quote and does not close it, or 0. YAML reads such a
// quote on into the next lines and reports the problem where it gives up, lines later.
inline int unclosedQuoteLine(const std::filesystem::path& file, int last) {
  std::ifstream in(file);
  std::string line;
  for (int n = 1; n <= last && std::getline(in, line); ++n) {
    bool open = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (open && line[i] == '\\') {
        ++i;
      } else if (line[i] == '"') {
        open = !open;
      } else if (!open && line[i] == '#' && (i == 0 || line[i - 1] == ' ')) {
        break;
      }
    }
    if (open) return n;
  }
  return 0;
}

inline YamlNode loadYaml(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > kMaxYamlBytes)
    throw ContentError(file.string(), 0, "a content file holds at most " + std::to_string(kMaxYamlBytes) + " bytes");
  try {
    YamlNode root = loadYamlFile(file);
    checkYamlBounds(file.string(), root);
    return root;
  } catch (const YamlSyntaxError& e) {
    if (int quote = unclosedQuoteLine(file, e.line))
      throw ContentError(file.string(), quote,
                         "a double quote opens a text here and is not closed on this line (a quote inside a text is "
                         "written \\\")");
    throw;
  }
}

}  // namespace plat
