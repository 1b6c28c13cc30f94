#pragma once
// What every parser and loader of the game gives back: a value, or the error with the file, the line
// and the message ("file:line: message"), so that every problem is reported the same way.
#include <string>
#include <variant>

namespace plat {

struct Error {
  std::string file;  // empty when the text came from no file
  int line = 0;      // 1-based; 0 for the file as a whole
  std::string message;

  std::string text() const { return file + ":" + std::to_string(line) + ": " + message; }
};

template <class T>
using Result = std::variant<T, Error>;

template <class T>
const Error* failed(const Result<T>& r) {
  return std::get_if<Error>(&r);
}

}  // namespace plat
