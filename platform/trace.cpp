#include "platform/trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/utf8.h"

namespace plat {

std::string formatFloat(float f) {
  if (!std::isfinite(f)) return "null";
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

Json::Json(float f) : text_(formatFloat(f)) {}
Json::Json(double d) : text_(formatFloat(static_cast<float>(d))) {}

// Text that is UTF-8 is written as it is; a byte that is not part of well-formed UTF-8 (a script's
// raw bytes) is written as the code point of that byte value, so every line stays valid JSON.
Json::Json(std::string_view s) {
  text_.reserve(s.size() + 2);
  text_ += '"';
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = s[i];
    if (c >= 0x80) {
      if (std::size_t n = utf8Length(s.substr(i))) {
        text_.append(s.substr(i, n));
        i += n - 1;
      } else {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        text_ += buf;
      }
      continue;
    }
    switch (c) {
      case '"':
        text_ += "\\\"";
        break;
      case '\\':
        text_ += "\\\\";
        break;
      case '\n':
        text_ += "\\n";
        break;
      case '\r':
        text_ += "\\r";
        break;
      case '\t':
        text_ += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          text_ += buf;
        } else {
          text_ += static_cast<char>(c);
        }
    }
  }
  text_ += '"';
}

Json::Json(Vec3 v) : text_("[" + formatFloat(v.x) + "," + formatFloat(v.y) + "," + formatFloat(v.z) + "]") {}

Json::Json(Color c)
    : text_("[" + formatFloat(c.r) + "," + formatFloat(c.g) + "," + formatFloat(c.b) + "," + formatFloat(c.a) + "]") {}

Json Json::object(const std::vector<std::pair<std::string, Json>>& fields) {
  std::string s = "{";
  bool first = true;
  for (auto& [k, v] : fields) {
    if (!first) s += ',';
    first = false;
    s += Json(k).text();
    s += ':';
    s += v.text();
  }
  s += '}';
  return raw(std::move(s));
}

namespace {
// Game time is a float like any other: single precision, which also rounds away the noise of summing
// frame steps (thirty steps of 1/60 s write 0.5).
std::string timeText(double t) { return formatFloat(static_cast<float>(t)); }
}  // namespace

void Trace::event(long frame, double t, const char* ev, const std::vector<std::pair<std::string, Json>>& fields) {
  out_ << "{\"frame\":" << frame << ",\"t\":" << timeText(t) << ",\"ev\":" << Json(ev).text();
  for (auto& [k, v] : fields) out_ << ',' << Json(k).text() << ':' << v.text();
  out_ << "}\n";
}

void Trace::event(long frame, double t, const char* ev, std::initializer_list<std::pair<const char*, Json>> fields) {
  out_ << "{\"frame\":" << frame << ",\"t\":" << timeText(t) << ",\"ev\":" << Json(ev).text();
  for (auto& [k, v] : fields) out_ << ',' << Json(k).text() << ':' << v.text();
  out_ << "}\n";
}

}  // namespace plat
