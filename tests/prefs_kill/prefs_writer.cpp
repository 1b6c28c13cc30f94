// prefs-writer FILE N: opens the preference store on FILE and writes the ints k0=0, k1=1, ... k(N-1)=N-1,
// one write after another, each reaching the disk before the next. The kill test kills it midway.
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/prefs.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: prefs-writer FILE N\n";
    return 2;
  }
  char* end = nullptr;
  const long n = std::strtol(argv[2], &end, 10);
  if (!*argv[2] || *end || n < 0) {
    std::cerr << "prefs-writer: N must be a count, not '" << argv[2] << "'\n";
    return 2;
  }
  plat::PreferenceStore store(argv[1], &std::cerr);
  for (long i = 0; i < n; ++i) store.setInt("k" + std::to_string(i), static_cast<int>(i));
  return 0;
}
