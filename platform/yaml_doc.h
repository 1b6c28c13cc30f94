#pragma once
// A YAML document read once into a small tree of nodes that keep their line. Content files are read
// with libyaml's event parser: a fraction of the cost of building a full document graph.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content.h"

namespace plat {

struct YamlMark {
  int line = -1;  // 0-based; -1 for a node that is not in the file
  int column = -1;
};

class YamlNode {
 public:
  enum class Kind { Null, Scalar, Sequence, Map };
  struct Data;
  struct Item;
  using const_iterator = std::vector<Item>::const_iterator;

  YamlNode() = default;  // a node that is not there
  explicit YamlNode(std::shared_ptr<const Data> d) : d_(std::move(d)) {}

  explicit operator bool() const { return d_ != nullptr; }
  bool operator!() const { return d_ == nullptr; }
  bool IsNull() const;
  bool IsScalar() const;
  bool IsSequence() const;
  bool IsMap() const;
  const std::string& Scalar() const;  // empty unless a scalar
  YamlMark Mark() const;
  std::size_t size() const;  // entries of a sequence or a map
  // The value of a key of a map (the first when written twice); a missing node otherwise.
  YamlNode operator[](const char* key) const;
  YamlNode operator[](const std::string& key) const { return (*this)[key.c_str()]; }
  // A sequence yields its elements; a map yields items whose `first` and `second` are key and value.
  const_iterator begin() const;
  const_iterator end() const;

  // A map made in code from nodes (a part of an object read on its own).
  static YamlNode map(const std::vector<std::pair<std::string, YamlNode>>& entries, int line = -1);
  static YamlNode scalar(std::string value, int line = -1);

 private:
  std::shared_ptr<const Data> d_;
};

struct YamlNode::Item : YamlNode {
  YamlNode first, second;
};

struct YamlNode::Data {
  Kind kind = Kind::Null;
  int line = -1;
  int column = -1;
  std::string scalar;
  std::vector<Item> items;
};

// A file that is not YAML at all, at its line (1-based).
struct YamlSyntaxError : ContentError {
  YamlSyntaxError(const std::string& file, int at, const std::string& message)
      : ContentError(file, at, message), line(at) {}
  int line;
};

// Deeper nesting is refused as it is read, so that no input can exhaust the reader's stack.
inline constexpr std::size_t kMaxYamlDepth = 64;

// Reads the first document of a file. Throws ContentError (file:line: message) when it cannot be read.
YamlNode loadYamlFile(const std::filesystem::path& file);
// The same for text in memory; `name` stands for the file in messages.
YamlNode loadYamlText(const std::string& text, const std::string& name);

}  // namespace plat
