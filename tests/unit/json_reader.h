/*
 * Turns JSON text into a tree of Value nodes by recursive descent and lets tests look up and
 * compare what was read. parse() handles one complete document, while Reader::members() handles
 * the brace-less pieces that the harness matches against trace lines. The reading functions share
 * one offset that only moves forward: each consumes what it recognises and leaves the offset just
 * behind it. A failure throws from whatever depth it occurs, so a half-read value never reaches
 * the caller.
 */
#pragma once
// A small JSON reader for the tests, so that they look at the trace's fields rather than its bytes.
// It reads the whole grammar (objects, arrays, strings with escapes, numbers, true, false, null) and
// throws std::runtime_error, with the offset, on anything else.
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testjson {

// One struct serves every kind of JSON value. `type` says which of the other fields counts, and
// the rest keep their defaults. For an object, `keys` and `items` run in parallel and have the
// same length.
struct Value {
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  // Value is still incomplete at this point; std::vector permits that as an element type since
  // C++17.
  std::vector<Value> items;  // an array's items, or an object's values in the order of `keys`
  std::vector<std::string> keys;

  // Searches in order, so the first of two equal keys wins: {"a":1,"a":2} gives 1. Anything but an
  // object has no keys and gives null. The pointer leads into this Value, which must therefore be
  // kept in a variable while the pointer is in use.
  const Value* find(std::string_view key) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &items[i];
    return nullptr;
  }
  // True also for a member whose value is JSON null.
  bool has(std::string_view key) const { return find(key) != nullptr; }
  // A member's text, or "" when it is missing or not a string.
  std::string text(std::string_view key) const {
    const Value* v = find(key);
    return v && v->type == Type::String ? v->string : std::string();
  }
  // Objects compare member by member in written order, so {"a":1,"b":2} differs from
  // {"b":2,"a":1}. Numbers compare as doubles, which makes 1 and 1.0 equal.
  friend bool operator==(const Value& a, const Value& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
      case Type::Null:
        return true;
      case Type::Bool:
        return a.boolean == b.boolean;
      case Type::Number:
        return a.number == b.number;
      case Type::String:
        return a.string == b.string;
      case Type::Array:
        return a.items == b.items;
      case Type::Object:
        return a.keys == b.keys && a.items == b.items;
    }
    return false;
  }
};

// Reads a text once from front to back. The offset is not reset, so each text needs a Reader of
// its own.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  Value document() {
    Value v = value();
    space();
    // Blanks may follow the value but nothing else: "1 2" fails at offset 2.
    if (at_ != s_.size()) fail("text after the value");
    return v;
  }
  // The members of an object written without its braces: `"key":1,"other":"x"`.
  Value members() {
    Value out;
    out.type = Value::Type::Object;
    space();
    // With no closing brace to look for, the end of the text ends the loop. An empty text gives an
    // object without members.
    while (at_ < s_.size()) {
      member(out);
      space();
      if (at_ < s_.size()) expect(',');
    }
    return out;
  }

 private:
  // Being [[noreturn]], it lets callers go on as if the check had passed, with no return value to
  // invent.
  [[noreturn]] void fail(const char* what) const {
    throw std::runtime_error(std::string("JSON: ") + what + " at offset " + std::to_string(at_) + " of " +
                             std::string(s_));
  }
  void space() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
  }
  // Skips blanks first, so callers need not do so before punctuation.
  void expect(char c) {
    space();
    if (at_ >= s_.size() || s_[at_] != c) fail("unexpected character");
    ++at_;
  }
  // Moves the offset only on a match, which lets value() try one word after another. Near the end
  // substr() yields a shorter piece, which compares unequal. "truely" matches "true" here and is
  // rejected by whoever reads on.
  bool word(std::string_view w) {
    if (s_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }
  // The key is stored before its value is read. Should the value fail, the exception discards the
  // whole object, so no caller sees the two vectors out of step.
  void member(Value& object) {
    space();
    object.keys.push_back(string());
    expect(':');
    object.items.push_back(value());
  }
  // The first character chooses the branch, and nested objects and arrays come back here for their
  // contents.
  Value value() {
    space();
    if (at_ >= s_.size()) fail("missing value");
    Value v;
    char c = s_[at_];
    if (c == '{') {
      v.type = Value::Type::Object;
      ++at_;
      space();
      // The empty object is settled first because the loop below demands a member on each pass.
      // That is also why {"a":1,} fails: after the comma a key must follow.
      if (at_ < s_.size() && s_[at_] == '}') {
        ++at_;
        return v;
      }
      for (;;) {
        member(v);
        space();
        if (at_ < s_.size() && s_[at_] == ',') {
          ++at_;
          continue;
        }
        expect('}');
        return v;
      }
    }
    if (c == '[') {
      v.type = Value::Type::Array;
      ++at_;
      space();
      if (at_ < s_.size() && s_[at_] == ']') {
        ++at_;
        return v;
      }
      for (;;) {
        v.items.push_back(value());
        space();
        if (at_ < s_.size() && s_[at_] == ',') {
          ++at_;
          continue;
        }
        expect(']');
        return v;
      }
    }
    if (c == '"') {
      v.type = Value::Type::String;
      v.string = string();
      return v;
    }
    if (word("true")) {
      v.type = Value::Type::Bool;
      v.boolean = true;
      return v;
    }
    if (word("false")) {
      v.type = Value::Type::Bool;
      return v;
    }
    if (word("null")) return v;
    // Whatever fits no other kind ends up here, so a stray letter is reported as "bad number".
    return number();
  }
  Value number() {
    std::size_t start = at_;
    if (at_ < s_.size() && s_[at_] == '-') ++at_;
    // Consumes a run of digits and tells whether there was at least one, as the whole part, the
    // fraction and the exponent each require.
    auto digits = [&] {
      std::size_t from = at_;
      while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (!digits()) fail("bad number");
    // The comma operator steps over the point before counting digits, so "1." fails.
    if (at_ < s_.size() && s_[at_] == '.' && (++at_, !digits())) fail("bad fraction");
    if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
      ++at_;
      if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
      if (!digits()) fail("bad exponent");
    }
    Value v;
    v.type = Value::Type::Number;
    // strtod() needs a terminating zero, which a view does not promise, hence the copy. For
    // "-1.5e3" the slice is all six characters and the result is -1500.
    v.number = std::strtod(std::string(s_.substr(start, at_ - start)).c_str(), nullptr);
    return v;
  }
  // Appends a code point as one to four bytes: the first byte carries the length mark and the top
  // bits, each later one six more bits. 0xE9 becomes 0xC3 0xA9.
  static void utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  unsigned hex4() {
    // Checked once up front, so the loop can read its four characters without testing for the end.
    if (at_ + 4 > s_.size()) fail("short \\u escape");
    unsigned cp = 0;
    for (int k = 0; k < 4; ++k) {
      char h = s_[at_++];
      cp <<= 4;
      if (h >= '0' && h <= '9')
        cp |= h - '0';
      else if (h >= 'a' && h <= 'f')
        cp |= h - 'a' + 10;
      else if (h >= 'A' && h <= 'F')
        cp |= h - 'A' + 10;
      else
        fail("bad \\u escape");
    }
    return cp;
  }
  // Expects the offset on the opening quote, without skipping blanks, and leaves it behind the
  // closing one.
  std::string string() {
    if (at_ >= s_.size() || s_[at_] != '"') fail("expected a string");
    ++at_;
    std::string out;
    for (;;) {
      if (at_ >= s_.size()) fail("unterminated string");
      char c = s_[at_++];
      if (c == '"') return out;
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
      // text would be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= s_.size()) fail("unterminated escape");
      switch (char e = s_[at_++]) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned cp = hex4();
          if (cp >= 0xD800 && cp < 0xDC00) {
            if (!word("\\u")) fail("lone surrogate");
            unsigned lo = hex4();
            if (lo < 0xDC00 || lo >= 0xE000) fail("bad surrogate pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
          utf8(out, cp);
          break;
        }
        default:
          fail("bad escape");
      }
    }
  }

  // A view, not a copy: the text must outlive the Reader.
  std::string_view s_;
  std::size_t at_ = 0;
};

// The returned Value owns its strings, so it stays valid after the text is gone.
inline Value parse(std::string_view text) { return Reader(text).document(); }

}  // namespace testjson
