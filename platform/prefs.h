#pragma once
// The preference store: ints and single-precision floats under text keys, kept in one file.
// Every write reaches the disk atomically, at once or at the end of its frame's batch; a damaged file is set aside,
// never fatal.
//
// The file is text (see prefs.cpp for the grammar):
//   marisot-prefs 1
//   i <decimal int> <escaped key>
//   f <shortest round-trip decimal float> <escaped key>
//   end <number of entries> <CRC-32 of every byte before this line, 8 hex digits>
// A write puts the whole content in `<file>.tmp-<pid>-<n>` beside it, fsyncs it, renames it over the file
// and fsyncs the folder, so a crash leaves either the old or the new file. A file that is a symbolic link
// is written through it: the temporary file goes beside the link's target and replaces the target.
// Nothing here throws.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>

namespace plat {

class PreferenceStore {
 public:
  struct Value {
    bool isFloat = false;
    int i = 0;
    float f = 0;
  };

  // Loads `file` if it exists. A file that cannot be read back is renamed aside (never deleted) with a
  // warning on `warn`, and the store starts empty, as on a new installation. A path that names a device,
  // a pipe or a socket is left as it is: the store starts empty and keeps its values in memory.
  explicit PreferenceStore(std::filesystem::path file, std::ostream* warn = nullptr);
  // A store that keeps nothing on disk (tests, benchmarks).
  PreferenceStore();

  // A missing key, or a key holding the other type, reads as 0.
  int getInt(const std::string& key) const;
  float getFloat(const std::string& key) const;
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);

  const std::map<std::string, Value>& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }

  // Writes made while a Batch lives reach the disk together, in one save when the last Batch ends
  // (the engine holds one for each frame). Reads see every write at once.
  class Batch {
   public:
    explicit Batch(PreferenceStore& s) : s_(s) { ++s_.batchDepth_; }
    ~Batch() {
      if (--s_.batchDepth_ == 0) s_.saveBatch();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PreferenceStore& s_;
  };

  // Called after every write, whether it reached the disk or not (the headless trace listens here).
  std::function<void(const std::string& key, const Value& value)> onWrite;

  // $XDG_DATA_HOME/marisot/prefs, else ~/.local/share/marisot/prefs.
  static std::filesystem::path defaultPath();

 private:
  void write(const std::string& key, Value value);
  void load();
  void saveBatch();
  bool save();  // false (with one warning per run of failures) when the file could not be replaced
  void warn(const std::string& message) const;

  std::filesystem::path file_;
  std::ostream* warn_ = nullptr;
  std::map<std::string, Value> values_;
  bool onDisk_ = false;         // the store has a file at all (not the in-memory one)
  bool inSync_ = true;          // the file holds exactly values_
  bool failureWarned_ = false;  // the current run of failed writes has been reported
  bool readOnly_ = false;       // a damaged file could not be set aside: never write over it
  int batchDepth_ = 0;
  bool batchWritten_ = false;  // a write inside the batch asked for a save
};

}  // namespace plat
