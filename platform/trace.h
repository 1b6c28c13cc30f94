#pragma once
// The headless trace: one JSON object a line. Floats are written as the shortest decimal that reads
// back to the same single-precision value.
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace plat {

// A JSON value already written out as text.
class Json {
 public:
  Json() : text_("null") {}
  Json(std::nullptr_t) : text_("null") {}
  Json(bool b) : text_(b ? "true" : "false") {}
  Json(int i) : text_(std::to_string(i)) {}
  Json(long i) : text_(std::to_string(i)) {}
  Json(float f);
  Json(double d);
  Json(const char* s) : Json(std::string_view(s)) {}
  Json(const std::string& s) : Json(std::string_view(s)) {}
  Json(std::string_view s);
  Json(Vec3 v);
  Json(Color c);
  static Json raw(std::string text) {
    Json j;
    j.text_ = std::move(text);
    return j;
  }
  static Json object(const std::vector<std::pair<std::string, Json>>& fields);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

std::string formatFloat(float f);

class Trace {
 public:
  explicit Trace(std::ostream& out) : out_(out) {}
  void event(long frame, double t, const char* ev, std::initializer_list<std::pair<const char*, Json>> fields);
  void event(long frame, double t, const char* ev, const std::vector<std::pair<std::string, Json>>& fields);
  void flush() { out_.flush(); }

 private:
  std::ostream& out_;
};

}  // namespace plat
