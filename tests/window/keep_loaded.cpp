// Preloaded in the sanitizer build's window tests: libraries are never unloaded, so that the GL driver,
// which unloads itself when its window closes, can still be named by the leak check's suppressions
// (tests/lsan.supp) when the program ends.
extern "C" int dlclose(void*) { return 0; }
