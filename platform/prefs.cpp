// The preference store. See prefs.h for what it promises; this file says how.
//
// File grammar (every line ends with '\n', the file included; nothing else is accepted):
//   file    = header entry* trailer
//   header  = "marisot-prefs 1"
//   entry   = ("i " INT | "f " FLOAT) " " KEY
//   trailer = "end " COUNT " " CRC
// INT is what std::to_chars writes for an int; FLOAT is the shortest decimal that std::to_chars writes
// for a float (so it reads back bit for bit, 0.7f included; also "inf", "-inf", "nan", "-0").
// KEY is the rest of the line, its bytes as they are except '\\' (written "\\\\") and the control bytes
// 0x00-0x1f and 0x7f (written "\\xHH", lower-case hex); so spaces, UTF-8 and leading or trailing
// blanks survive. Keys are unique. COUNT is the number of entries, CRC the CRC-32 (IEEE, as zlib's)
// of every byte before the trailer line, as 8 lower-case hex digits. A file that breaks any of this
// (a truncated one has no trailer, or a wrong CRC) is damaged: it is renamed aside, never rewritten.
#include "platform/prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>
#include <string_view>
#include <system_error>

#include "platform/number.h"
#include "platform/result.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "marisot-prefs 1\n";
constexpr std::string_view kTrailer = "end ";
constexpr std::size_t kMaxFileSize = 64u << 20;  // far beyond any real preference file

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}
constexpr auto kCrcTable = makeCrcTable();

std::uint32_t crc32(std::string_view data) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string errText(int err) { return std::error_code(err, std::generic_category()).message(); }

// ---- writing ----

void appendKey(std::string& out, std::string_view key) {
  static const char* hex = "0123456789abcdef";
  for (unsigned char c : key) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
}

template <class T>
void appendNumber(std::string& out, T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

std::string serialize(const std::map<std::string, PreferenceStore::Value>& values) {
  std::string out(kHeader);
  for (const auto& [key, v] : values) {
    if (v.isFloat) {
      out += "f ";
      appendNumber(out, v.f);  // shortest round-trip form
    } else {
      out += "i ";
      appendNumber(out, v.i);
    }
    out += ' ';
    appendKey(out, key);
    out += '\n';
  }
  const std::uint32_t crc = crc32(out);
  out += kTrailer;
  appendNumber(out, values.size());
  char crcText[16];
  std::snprintf(crcText, sizeof crcText, " %08x\n", static_cast<unsigned>(crc));
  out += crcText;
  return out;
}

// ---- reading ----

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool parseKey(std::string_view text, std::string& key) {
  key.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = text[i];
    if (c < 0x20 || c == 0x7f) return false;
    if (c != '\\') {
      key += static_cast<char>(c);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      key += '\\';
      i += 1;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && hexDigit(text[i + 2]) >= 0 && hexDigit(text[i + 3]) >= 0) {
      key += static_cast<char>(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

// The grammar's numbers: no '+', and a float may be "inf" or "nan" as std::to_chars writes them.
template <class T>
bool parseWhole(std::string_view text, T& v) {
  auto n = parseNumber<T>(text, {.plus = false, .finite = false});
  if (n) v = *n;
  return bool(n);
}

using Values = std::map<std::string, PreferenceStore::Value>;

// Parses a whole file; the error tells what is wrong (and on which line, when it is one line).
Result<Values> parseFile(std::string_view data) {
  Values out;
  int lineNo = 0;
  auto damaged = [&](std::string what) { return Error{"", lineNo, std::move(what)}; };
  if (data.empty()) return damaged("the file is empty");
  if (data.substr(0, kHeader.size()) != kHeader) return damaged("bad header line");
  if (data.back() != '\n') return damaged("the file is truncated (no final line end)");
  const std::size_t lastStart = data.rfind('\n', data.size() - 2) + 1;  // the header's '\n' at least
  std::string_view trailer = data.substr(lastStart, data.size() - 1 - lastStart);
  if (lastStart < kHeader.size() || trailer.substr(0, kTrailer.size()) != kTrailer)
    return damaged("the file is truncated (no end line)");
  trailer.remove_prefix(kTrailer.size());
  const std::size_t space = trailer.find(' ');
  std::size_t count = 0;
  std::uint32_t crc = 0;
  if (space == std::string_view::npos || !parseWhole(trailer.substr(0, space), count) ||
      trailer.size() - space - 1 != 8)
    return damaged("bad end line");
  for (char c : trailer.substr(space + 1)) {
    if (hexDigit(c) < 0) return damaged("bad end line");
    crc = crc * 16 + static_cast<std::uint32_t>(hexDigit(c));
  }
  if (crc32(data.substr(0, lastStart)) != crc) return damaged("checksum mismatch");

  std::size_t pos = kHeader.size();
  lineNo = 1;
  std::string key;
  while (pos < lastStart) {
    ++lineNo;
    const std::size_t nl = data.find('\n', pos);
    std::string_view line = data.substr(pos, nl - pos);
    pos = nl + 1;
    auto bad = [&](const char* what) { return damaged(what); };
    if (line.size() < 4 || (line[0] != 'i' && line[0] != 'f') || line[1] != ' ') return bad("bad entry");
    const std::size_t sep = line.find(' ', 2);
    if (sep == std::string_view::npos) return bad("bad entry");
    const std::string_view number = line.substr(2, sep - 2);
    PreferenceStore::Value v;
    v.isFloat = line[0] == 'f';
    if (v.isFloat ? !parseWhole(number, v.f) : !parseWhole(number, v.i)) return bad("bad number");
    if (!parseKey(line.substr(sep + 1), key)) return bad("bad key");
    if (!out.emplace(key, v).second) return bad("duplicate key");
  }
  lineNo = 0;
  if (out.size() != count) return damaged("entry count mismatch");
  return out;
}

// Reads a whole file. Returns 0, or the errno that stopped it (ENOENT: there is none). EFBIG: too large.
int readFile(const fs::path& path, std::string& data) {
  data.clear();
  // Non-blocking, so that a pipe given as the file cannot hang the start; a regular file reads the same.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (!S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  } else {
    char buf[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        err = errno;
        break;
      }
      if (n == 0) break;
      if (data.size() + static_cast<std::size_t>(n) > kMaxFileSize) {
        err = EFBIG;
        break;
      }
      data.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return err;
}

// ---- the folder ----

// Where a chain of symbolic links ends (the path itself when it is no link): a write goes through the
// link, as an editor's does, so the link stays and its target gets the values. At most 40 links.
fs::path linkTarget(const fs::path& file) {
  fs::path p = file;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) return p;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return p;
}

fs::path folderOf(const fs::path& file) {
  fs::path dir = file.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

std::string tempPrefix(const fs::path& file) { return file.filename().string() + ".tmp-"; }

// Removes `<name>.tmp-<pid>-<n>` files left by writers that are gone (killed in the middle of a write).
void removeStaleTemps(const fs::path& file) {
  const std::string prefix = tempPrefix(file);
  std::error_code ec;
  fs::directory_iterator it(folderOf(file), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string_view rest(name);
    rest.remove_prefix(prefix.size());
    const std::size_t dash = rest.find('-');
    long pid = 0;
    unsigned long n = 0;
    if (dash == std::string_view::npos || !parseWhole(rest.substr(0, dash), pid) ||
        !parseWhole(rest.substr(dash + 1), n) || pid <= 0)
      continue;
    if (pid == static_cast<long>(::getpid())) continue;  // ours: never in flight here, but leave it be
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // its writer may be alive
    std::error_code rmEc;
    fs::remove(it->path(), rmEc);
  }
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Renames `from` to `to` unless `to` exists. 0, or an errno (EEXIST when `to` is taken).
int renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // A file system without RENAME_NOREPLACE: a hard link cannot replace either.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves a damaged file aside as `<name>.damaged-YYYYMMDD-HHMMSS[-N]`. Returns the new path, or empty.
fs::path setAside(const fs::path& file, int& err) {
  const std::string base = file.filename().string() + ".damaged-" + timestamp();
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
    err = renameNoReplace(file, aside);
    if (err == 0) return aside;
    if (err != EEXIST) return {};
  }
  return {};
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return errno = EIO, false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int fsyncRetrying(int fd) {
  while (::fsync(fd) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

std::atomic<unsigned long> tempCounter{0};

bool sameValue(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
  if (a.isFloat != b.isFloat) return false;
  return a.isFloat ? std::memcmp(&a.f, &b.f, sizeof a.f) == 0 : a.i == b.i;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, std::ostream* warn)
    : file_(std::move(file)), warn_(warn), onDisk_(!file_.empty()) {
  if (onDisk_) load();
}

PreferenceStore::PreferenceStore() = default;

void PreferenceStore::warn(const std::string& message) const {
  if (warn_) *warn_ << "preferences: " << message << std::endl;
}

void PreferenceStore::load() {
  const fs::path target = linkTarget(file_);
  removeStaleTemps(target);
  struct stat st {};
  if (::stat(file_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // A folder, a device, a pipe or a socket (a mistyped --prefs ~, /dev/null) is not ours to move
    // aside or to replace, and a pipe would hang the start: the values stay in memory.
    readOnly_ = true;
    inSync_ = false;
    warn(file_.string() + " is not a regular file; the preferences start empty and will not be saved");
    return;
  }
  std::string data;
  const int err = readFile(file_, data);
  if (err == ENOENT || err == ENOTDIR) return;  // a new installation
  std::string why;
  if (err != 0) {
    why = err == EFBIG ? "the file is too large" : "it cannot be read: " + errText(err);
  } else {
    auto parsed = parseFile(data);
    const Error* e = failed(parsed);
    if (!e) {
      values_ = std::move(std::get<Values>(parsed));
      return;
    }
    why = e->line ? "line " + std::to_string(e->line) + ": " + e->message : e->message;
  }
  values_.clear();
  int asideErr = 0;
  const fs::path aside = setAside(target, asideErr);
  if (!aside.empty()) {
    warn(file_.string() + " is damaged (" + why + "); it was moved aside to " + aside.string() +
         " and the preferences start empty");
  } else {
    readOnly_ = true;
    inSync_ = false;
    warn(file_.string() + " is damaged (" + why + ") and could not be moved aside to " +
         (file_.string() + ".damaged-*") + " (" + errText(asideErr ? asideErr : EEXIST) +
         "); the preferences start empty and will not be saved, so as not to overwrite it");
  }
}

int PreferenceStore::getInt(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && !it->second.isFloat ? it->second.i : 0;
}

float PreferenceStore::getFloat(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.isFloat ? it->second.f : 0.0f;
}

void PreferenceStore::setInt(const std::string& key, int value) {
  Value v;
  v.i = value;
  write(key, v);
}

void PreferenceStore::setFloat(const std::string& key, float value) {
  Value v;
  v.isFloat = true;
  v.f = value;
  write(key, v);
}

void PreferenceStore::write(const std::string& key, Value value) {
  auto it = values_.find(key);
  const bool unchanged = it != values_.end() && sameValue(it->second, value);
  if (!unchanged || !inSync_) {
    values_[key] = value;
    if (batchDepth_ > 0)
      batchWritten_ = true;
    else
      inSync_ = save();
  }
  if (onWrite) onWrite(key, value);
}

void PreferenceStore::saveBatch() {
  if (!batchWritten_) return;
  batchWritten_ = false;
  inSync_ = save();
}

bool PreferenceStore::save() {
  if (!onDisk_) return true;
  if (readOnly_) return false;  // reported when the damaged file was found

  const std::string content = serialize(values_);
  const fs::path target = linkTarget(file_);
  const fs::path dir = folderOf(target);
  const fs::path temp =
      dir / (tempPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(tempCounter.fetch_add(1)));
  std::string step;
  int err = 0;
  auto fail = [&](const char* what, int e) {
    step = what;
    err = e;
    return false;
  };

  auto attempt = [&]() -> bool {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail("creating the folder", ec.value());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail("creating the temporary file", errno);
    bool ok = writeAll(fd, content) || fail("writing the temporary file", errno);
    if (ok) {
      const int e = fsyncRetrying(fd);
      ok = e == 0 || fail("flushing the temporary file", e);
    }
    if (::close(fd) != 0 && ok && errno != EINTR) ok = fail("closing the temporary file", errno);
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = fail("replacing the file", errno);
    if (!ok) {
      ::unlink(temp.c_str());
      return false;
    }
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail("opening the folder", errno);
    const int e = fsyncRetrying(dfd);
    ::close(dfd);
    // Some file systems cannot sync a folder at all; the rename itself has happened.
    if (e != 0 && e != EINVAL && e != ENOTSUP) return fail("flushing the folder", e);
    return true;
  };

  if (attempt()) {
    failureWarned_ = false;
    return true;
  }
  if (!failureWarned_) {
    failureWarned_ = true;
    warn("could not save " + file_.string() + " (" + step + ": " + errText(err) +
         "); the values are kept for this run, and later writes will try again");
  }
  return false;
}

std::filesystem::path PreferenceStore::defaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "marisot" / "prefs";
  fs::path home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else {
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) home = found->pw_dir;
  }
  if (home.empty()) return fs::path("marisot") / "prefs";  // nowhere better: beside the game
  return home / ".local" / "share" / "marisot" / "prefs";
}

}  // namespace plat
