/*
 * Reads YAML through libyaml's event stream into a tree of YamlNode values that share their data.
 * loadYamlFile hands the bytes to loadYamlText, which replaces malformed UTF-8 and runs a Parser;
 * its document() finds the root event and node() recurses from there, pulling further events as it
 * goes. Anchors and the stack of open collections live in the Parser for one load. Syntax errors,
 * bad aliases and excessive nesting leave as exceptions carrying the name and a line counted from
 * 1, while the nodes keep libyaml's lines, counted from 0.
 */
#include "platform/yaml_doc.h"

#include <yaml.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/content.h"
#include "platform/utf8.h"

namespace plat {

namespace {

// Scalar() returns a reference, so a node without data needs a string that outlives the call.
const std::string kEmpty;

// Plain scalars that YAML reads as null.
bool nullWord(const yaml_event_t& e) {
  // Only an untagged plain scalar can be null: ~ is null, but a quoted "~" stays text.
  if (!e.data.scalar.plain_implicit || e.data.scalar.style != YAML_PLAIN_SCALAR_STYLE) return false;
  std::string_view v(reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length);
  return v.empty() || v == "~" || v == "null" || v == "Null" || v == "NULL";
}

struct Parser {
  yaml_parser_t p{};
  const std::string& name;
  std::map<std::string, std::shared_ptr<YamlNode::Data>> anchors;
  // The sequences and maps being read, outermost first: an alias of one of them would hold itself (a
  // cycle that no loader could walk to its end), and their count is the depth.
  std::vector<const YamlNode::Data*> open;

  // libyaml keeps a pointer to the text and the Parser a reference to the name, so both must
  // outlive it.
  Parser(const std::string& text, const std::string& n) : name(n) {
    yaml_parser_initialize(&p);
    yaml_parser_set_input_string(&p, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
  ~Parser() { yaml_parser_delete(&p); }

  [[noreturn]] void fail() {
    std::string msg = p.problem ? p.problem : "cannot be read as YAML";
    if (p.context) msg = std::string(p.context) + ": " + msg;
    throw YamlSyntaxError(name, static_cast<int>(p.problem_mark.line) + 1, msg);
  }

  struct Event {
    yaml_event_t e;
    // Also runs when next() throws; libyaml clears the event before it parses, so there is nothing
    // stale to free.
    ~Event() { yaml_event_delete(&e); }
  };
  void next(Event& ev) {
    if (!yaml_parser_parse(&p, &ev.e)) fail();
  }

  void remember(const unsigned char* anchor, const std::shared_ptr<YamlNode::Data>& d) {
    // An anchor name used again replaces the earlier node, and later aliases get the new one.
    if (anchor) anchors[reinterpret_cast<const char*>(anchor)] = d;
  }

  // The node that begins with `ev`.
  std::shared_ptr<const YamlNode::Data> node(Event& ev) {
    auto d = std::make_shared<YamlNode::Data>();
    d->line = static_cast<int>(ev.e.start_mark.line);
    d->column = static_cast<int>(ev.e.start_mark.column);
    if (ev.e.type == YAML_SEQUENCE_START_EVENT || ev.e.type == YAML_MAPPING_START_EVENT) {
      // Tested before the push, so exactly kMaxYamlDepth levels are accepted.
      if (open.size() >= kMaxYamlDepth)
        throw ContentError(name, d->line + 1, "nested more than " + std::to_string(kMaxYamlDepth) + " levels deep");
      open.push_back(d.get());
    }
    struct Close {
      std::vector<const YamlNode::Data*>& open;
      const YamlNode::Data* d;
      ~Close() {
        // Scalars and aliases push nothing, so only a collection that is on top removes itself. As
        // a destructor it also covers the returns and exceptions below.
        if (!open.empty() && open.back() == d) open.pop_back();
      }
    } close{open, d.get()};
    switch (ev.e.type) {
      case YAML_ALIAS_EVENT: {
        auto it = anchors.find(reinterpret_cast<const char*>(ev.e.data.alias.anchor));
        if (it == anchors.end())
          throw ContentError(name, d->line + 1,
                             "no anchor '" + std::string(reinterpret_cast<const char*>(ev.e.data.alias.anchor)) +
                                 "' before its alias");
        // Collections are remembered before their children are read, so in &a [*a] the alias does
        // find its anchor, and this search is what rejects it.
        if (std::find(open.begin(), open.end(), it->second.get()) != open.end())
          throw ContentError(name, d->line + 1,
                             "the alias '*" + std::string(reinterpret_cast<const char*>(ev.e.data.alias.anchor)) +
                                 "' is inside its own anchor, so it would hold itself");
        // The data is shared, not copied, so the mark of an alias is the place of the anchored
        // node.
        return it->second;
      }
      case YAML_SCALAR_EVENT:
        if (!nullWord(ev.e)) {
          d->kind = YamlNode::Kind::Scalar;
          d->scalar.assign(reinterpret_cast<const char*>(ev.e.data.scalar.value), ev.e.data.scalar.length);
        }
        remember(ev.e.data.scalar.anchor, d);
        return d;
      case YAML_SEQUENCE_START_EVENT:
        d->kind = YamlNode::Kind::Sequence;
        remember(ev.e.data.sequence_start.anchor, d);
        for (;;) {
          Event child;
          next(child);
          if (child.e.type == YAML_SEQUENCE_END_EVENT) break;
          YamlNode::Item item;
          // An Item is a node as well as a first/second pair. Sequence entries fill the node part,
          // map entries the pair.
          static_cast<YamlNode&>(item) = YamlNode(node(child));
          d->items.push_back(std::move(item));
        }
        return d;
      case YAML_MAPPING_START_EVENT:
        d->kind = YamlNode::Kind::Map;
        remember(ev.e.data.mapping_start.anchor, d);
        for (;;) {
          Event key;
          next(key);
          if (key.e.type == YAML_MAPPING_END_EVENT) break;
          YamlNode::Item item;
          // Key and value events alternate, so the end of the map is looked for only where a key
          // may stand. Keys can be any kind of node, and duplicates are kept.
          item.first = YamlNode(node(key));
          Event value;
          next(value);
          item.second = YamlNode(node(value));
          d->items.push_back(std::move(item));
        }
        return d;
      default:
        throw ContentError(name, d->line + 1, "unexpected YAML event");
    }
  }

  // Returns the first document's tree and reads no further documents. A stream without one gives a
  // null node.
  YamlNode document() {
    for (;;) {
      Event ev;
      next(ev);
      if (ev.e.type == YAML_STREAM_END_EVENT) return YamlNode(std::make_shared<YamlNode::Data>());  // empty: null
      if (ev.e.type != YAML_DOCUMENT_START_EVENT) continue;
      Event first;
      next(first);
      if (first.e.type == YAML_DOCUMENT_END_EVENT) return YamlNode(std::make_shared<YamlNode::Data>());
      YamlNode root(node(first));
      // The rest of the document must still read: a stray line after the tree is an error too.
      Event end;
      next(end);
      return root;
    }
  }
};

}  // namespace

// A node without data answers false to all four questions, which tells a missing key from one
// written as null.
bool YamlNode::IsNull() const { return d_ && d_->kind == Kind::Null; }
bool YamlNode::IsScalar() const { return d_ && d_->kind == Kind::Scalar; }
bool YamlNode::IsSequence() const { return d_ && d_->kind == Kind::Sequence; }
bool YamlNode::IsMap() const { return d_ && d_->kind == Kind::Map; }
const std::string& YamlNode::Scalar() const { return d_ ? d_->scalar : kEmpty; }
YamlMark YamlNode::Mark() const { return d_ ? YamlMark{d_->line, d_->column} : YamlMark{}; }
std::size_t YamlNode::size() const { return d_ ? d_->items.size() : 0; }

// Searches in file order, so the first of two equal keys wins. Anything but a map yields an empty
// node, so lookups can be chained without checks. A key read as null, such as a plain ~, is never
// matched.
YamlNode YamlNode::operator[](const char* key) const {
  if (!IsMap()) return {};
  for (auto& it : d_->items)
    if (it.first.IsScalar() && it.first.Scalar() == key) return it.second;
  return {};
}

YamlNode::const_iterator YamlNode::begin() const {
  static const std::vector<Item> none;
  return d_ ? d_->items.begin() : none.begin();
}
YamlNode::const_iterator YamlNode::end() const {
  static const std::vector<Item> none;
  return d_ ? d_->items.end() : none.end();
}

// Keeps the order and any duplicates of `entries`. The line is stored as given, and parsed nodes
// count theirs from 0.
YamlNode YamlNode::map(const std::vector<std::pair<std::string, YamlNode>>& entries, int line) {
  auto d = std::make_shared<Data>();
  d->kind = Kind::Map;
  d->line = line;
  for (auto& [k, v] : entries) {
    Item item;
    item.first = scalar(k, line);
    item.second = v;
    d->items.push_back(std::move(item));
  }
  return YamlNode(std::move(d));
}

// The result is a scalar whatever the text: "null" or "" is not turned into a null node as it is
// in a parsed file.
YamlNode YamlNode::scalar(std::string value, int line) {
  auto d = std::make_shared<Data>();
  d->kind = Kind::Scalar;
  d->scalar = std::move(value);
  d->line = line;
  return YamlNode(std::move(d));
}

namespace {

// libyaml stops at the first byte that is not UTF-8, where the content check wants to read on and
// name the column: such bytes are read as U+FFFD.
std::string validUtf8(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (std::size_t len = utf8Length(std::string_view(text).substr(i))) {
      out.append(text, i, len);
      i += len;
    } else {
      // One replacement for each bad byte, so columns counted in characters stay put: in a, 0xFF,
      // b the b is still the third.
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

bool isUtf8(const std::string& text) {
  // Pure ASCII passes without a copy; the first high byte settles the question by checking the
  // whole text.
  for (unsigned char c : text)
    if (c >= 0x80) return validUtf8(text) == text;
  return true;
}

}  // namespace

YamlNode loadYamlText(const std::string& raw, const std::string& name) {
  // Empty stands for "nothing to replace". A repaired text cannot be empty, since it had at least
  // one bad byte. Both strings are declared before the Parser, so they outlive it.
  const std::string fixed = isUtf8(raw) ? std::string() : validUtf8(raw);
  const std::string& text = fixed.empty() ? raw : fixed;
  Parser p(text, name);
  return p.document();
}

YamlNode loadYamlFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string(), 0, "cannot be read");
  std::ostringstream all;
  // Nothing is inserted from an empty file, so the text is empty and the result is a null node,
  // not an error.
  all << in.rdbuf();
  return loadYamlText(all.str(), file.string());
}

}  // namespace plat
