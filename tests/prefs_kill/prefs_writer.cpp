// prefs-writer FILE N [PER_FRAME]: opens the preference store on FILE and writes the ints k0=0, k1=1, ...
// k(N-1)=N-1, one write after another, each reaching the disk before the next. With PER_FRAME the writes
// go in frames of that many, each frame saved as one batch, and the number of frames saved so far is
// written to standard output after each. The kill test kills it midway.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/prefs.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: prefs-writer FILE N [PER_FRAME]\n";
    return 2;
  }
  char* end = nullptr;
  const long n = std::strtol(argv[2], &end, 10);
  if (!*argv[2] || *end || n < 0) {
    std::cerr << "prefs-writer: N must be a count, not '" << argv[2] << "'\n";
    return 2;
  }
  const long perFrame = argc == 4 ? std::strtol(argv[3], &end, 10) : 0;
  if (argc == 4 && (*end || perFrame < 1)) {
    std::cerr << "prefs-writer: PER_FRAME must be a count above 0, not '" << argv[3] << "'\n";
    return 2;
  }
  plat::PreferenceStore store(argv[1], &std::cerr);
  if (!perFrame) {
    for (long i = 0; i < n; ++i) store.setInt("k" + std::to_string(i), static_cast<int>(i));
    return 0;
  }
  for (long i = 0, frames = 0; i < n; ++frames) {
    {
      plat::PreferenceStore::Batch frame(store);
      for (long k = 0; k < perFrame && i < n; ++k, ++i) store.setInt("k" + std::to_string(i), static_cast<int>(i));
    }
    const std::string done = std::to_string(frames + 1) + "\n";  // unbuffered: all of it is out before a kill
    if (::write(1, done.data(), done.size()) != static_cast<ssize_t>(done.size())) return 1;
  }
  return 0;
}
