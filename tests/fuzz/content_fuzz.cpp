// The YAML loaders: the input is one content file (a scene, a template, a block, the settings or a scene
// script, chosen by its first byte) over the game's own content. Every outcome is a value or a
// "file:line: message" error, at once.
#include <cstring>

#include "SCRIPTS/story/SceneScript.h"
#include "fuzz_support.h"
#include "platform/content.h"

#ifndef MARISOT_CONTENT_DIR
#define MARISOT_CONTENT_DIR "content"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  if (size == 0) return 0;
  const int kind = data[0] % 5;
  ++data, --size;
  const fs::path dir = fuzz::scratch() / "content";
  fs::remove_all(dir);
  const char* where[] = {"scenes/Fuzz.yaml", "templates/Fuzz.yaml", "blocks/Fuzz.yaml", "settings.yaml",
                         "scripts/Fuzz.yaml"};
  const fs::path file = dir / where[kind];
  fuzz::writeFile(file, data, size);
  if (kind == 2) {
    const char* scene = "include: [Fuzz]\n";
    fuzz::writeFile(dir / "scenes" / "Fuzz.yaml", reinterpret_cast<const uint8_t*>(scene), std::strlen(scene));
  }
  plat::Content content(dir, MARISOT_CONTENT_DIR);
  try {
    switch (kind) {
      case 0:
      case 2:
        content.scene("Fuzz");
        break;
      case 1:
        content.templ("Fuzz");
        break;
      case 3:
        content.settings();
        break;
      case 4:
        story::readSceneScript(file.string());
        break;
    }
  } catch (const plat::ContentError& e) {
    const std::string what = e.what();
    const std::string prefix = (kind == 2 ? (dir / "scenes" / "Fuzz.yaml").string() : file.string()) + ":";
    FUZZ_EXPECT(what.rfind(prefix, 0) == 0 || what.rfind((dir / where[kind]).string() + ":", 0) == 0);
  }
  return 0;
}
