#pragma once
// Reading content files: YAML values with the file and line of every problem.
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/number.h"

namespace plat {

inline int lineOf(const YAML::Node& n) { return n.Mark().line >= 0 ? n.Mark().line + 1 : 0; }

struct Reader {
  std::string file;

  [[noreturn]] void fail(const YAML::Node& n, const std::string& msg) const {
    throw ContentError(file, lineOf(n), msg);
  }

  std::string str(const YAML::Node& n) const {
    if (!n.IsScalar()) fail(n, "expected a text value");
    return n.Scalar();
  }
  float num(const YAML::Node& n) const {
    if (!n.IsScalar()) fail(n, "expected a number");
    if (auto f = parseNumber<float>(n.Scalar())) return *f;
    fail(n, "'" + n.Scalar() + "' is not a number");
  }
  int integer(const YAML::Node& n) const {
    if (!n.IsScalar()) fail(n, "expected a whole number");
    if (auto i = parseNumber<int>(n.Scalar())) return *i;
    fail(n, "'" + n.Scalar() + "' is not a whole number");
  }
  bool boolean(const YAML::Node& n) const {
    std::string s = str(n);
    if (s == "true") return true;
    if (s == "false") return false;
    fail(n, "'" + s + "' is not true or false");
  }
  std::vector<float> nums(const YAML::Node& n, std::size_t lo, std::size_t hi) const {
    if (!n.IsSequence() || n.size() < lo || n.size() > hi)
      fail(n, "expected a list of " + std::to_string(lo) + " to " + std::to_string(hi) + " numbers");
    std::vector<float> v;
    for (auto e : n) v.push_back(num(e));
    return v;
  }
  Vec3 vec3(const YAML::Node& n, float z = 0) const {
    auto v = nums(n, 2, 3);
    return {v[0], v[1], v.size() > 2 ? v[2] : z};
  }
  Vec2 vec2(const YAML::Node& n) const {
    auto v = nums(n, 2, 2);
    return {v[0], v[1]};
  }
  Color color(const YAML::Node& n) const {
    auto v = nums(n, 3, 4);
    return {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
  }
  void keys(const YAML::Node& n, std::initializer_list<const char*> allowed) const {
    if (!n.IsMap()) fail(n, "expected a map");
    for (auto kv : n) {
      std::string k = kv.first.Scalar();
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
        fail(kv.first, "unknown key '" + k + "'");
    }
  }
  RawValue raw(const YAML::Node& n) const {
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

// Bounds far beyond any real content file, so that an alias that holds itself, an alias bomb or a
// runaway value is refused at once instead of exhausting the stack, the time or the memory.
inline constexpr int kMaxYamlDepth = 64;
inline constexpr long kMaxYamlNodes = 200000;  // counted as the loaders see them, aliases expanded
inline constexpr std::size_t kMaxYamlScalar = 10000;
inline constexpr std::uintmax_t kMaxYamlBytes = 4u << 20;

// Walks the tree as the loaders will, aliases expanded; throws at the first bound passed.
inline void checkYamlBounds(const std::string& file, const YAML::Node& root) {
  long nodes = 0;
  auto walk = [&](auto&& self, const YAML::Node& n, int depth) -> void {
    if (depth > kMaxYamlDepth)
      throw ContentError(file, lineOf(n), "nested more than " + std::to_string(kMaxYamlDepth) + " levels deep");
    if (++nodes > kMaxYamlNodes)
      throw ContentError(file, lineOf(n),
                         "more than " + std::to_string(kMaxYamlNodes) + " values (aliases counted as often as used)");
    if (n.IsScalar() && n.Scalar().size() > kMaxYamlScalar)
      throw ContentError(file, lineOf(n),
                         "a value of " + std::to_string(n.Scalar().size()) + " bytes; a value holds at most " +
                             std::to_string(kMaxYamlScalar));
    if (n.IsSequence())
      for (auto e : n) self(self, e, depth + 1);
    if (n.IsMap())
      for (auto kv : n) {
        self(self, kv.first, depth + 1);
        self(self, kv.second, depth + 1);
      }
  };
  walk(walk, root, 0);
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

inline YAML::Node loadYaml(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw ContentError(file.string(), 0, "cannot be read");
  if (std::filesystem::file_size(file, ec) > kMaxYamlBytes)
    throw ContentError(file.string(), 0, "a content file holds at most " + std::to_string(kMaxYamlBytes) + " bytes");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string(), 0, "cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  YAML::Node root;
  try {
    root = YAML::Load(text);
  } catch (const YAML::Exception& e) {
    if (int quote = unclosedQuoteLine(file, e.mark.line + 1))
      throw ContentError(file.string(), quote,
                         "a double quote opens a text here and is not closed on this line (a quote inside a text is "
                         "written \\\")");
    throw ContentError(file.string(), e.mark.line + 1, e.msg);
  }
  checkYamlBounds(file.string(), root);
  return root;
}

}  // namespace plat
