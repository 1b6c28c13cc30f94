// The preference file reader: a file it takes is written back and read again to the same values; a file
// it refuses is set aside byte for byte and the store starts empty.
#include <cstring>

#include "fuzz_support.h"
#include "platform/prefs.h"

namespace {

bool same(const std::map<std::string, plat::PreferenceStore::Value>& a,
          const std::map<std::string, plat::PreferenceStore::Value>& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || ia->second.isFloat != ib->second.isFloat) return false;
    const auto& x = ia->second;
    const auto& y = ib->second;
    if (x.isFloat ? std::memcmp(&x.f, &y.f, sizeof x.f) != 0 : x.i != y.i) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path dir = fuzz::scratch() / "prefs";
  fs::remove_all(dir);
  fuzz::writeFile(dir / "prefs", data, size);

  std::map<std::string, plat::PreferenceStore::Value> read;
  {
    plat::PreferenceStore store(dir / "prefs");
    read = store.values();
    store.setInt("fuzz", 7);
  }
  std::vector<fs::path> aside;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.damaged-", 0) == 0) aside.push_back(e.path());
  if (!aside.empty()) {
    FUZZ_EXPECT(aside.size() == 1 && read.empty());
    const std::string kept = fuzz::readFile(aside[0]);
    FUZZ_EXPECT(kept.size() == size && std::memcmp(kept.data(), data, size) == 0);
  }
  auto expected = read;
  expected["fuzz"] = plat::PreferenceStore::Value{false, 7, 0};
  FUZZ_EXPECT(same(plat::PreferenceStore(dir / "prefs").values(), expected));
  return 0;
}
