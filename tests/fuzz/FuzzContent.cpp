// The content loader: the first byte of the input picks one file of a small
// valid content folder (each configuration file, a colour set or a level),
// the rest replaces it. Loading must report problems by file, never throw,
// crash, or take memory the file's size does not justify.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzScratch.h"
#include "core/ContentLoader.h"

namespace {

const char* const kFiles[] = {
    "_Configuration/Materials.json",           "_Configuration/ColorSets/Duo.json",
    "_Configuration/AssetsConfiguration.json", "_Configuration/GameplayConfiguration.json",
    "_Configuration/LevelsConfiguration.json", "_Configuration/Levels/First.json",
    "_Configuration/GUIConfiguration.json",    "_Configuration/AudioConfiguration.json",
    "_Configuration/EditorConfiguration.json",
};

struct Setup {
  std::string dir;
  Setup() {
    dir = MakeFuzzScratchFolder();
    std::filesystem::copy(TAPFORT_FIXTURES_DIR "/content_min", dir,
                          std::filesystem::copy_options::recursive);
  }
  void Put(const std::string& file, const std::string& text) const {
    std::ofstream(dir + "/" + file, std::ios::binary | std::ios::trunc) << text;
  }
  std::string Get(const std::string& file) const {
    std::ifstream in(dir + "/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  if (size == 0) return 0;
  const char* file = kFiles[data[0] % (sizeof kFiles / sizeof kFiles[0])];
  const std::string original = setup.Get(file);
  setup.Put(file, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  ContentLoader loader = ContentLoader::FromFolder(setup.dir);
  for (const ContentProblem& p : loader.Problems())
    if (p.file.empty() || p.message.empty()) std::abort();  // every problem names its file
  setup.Put(file, original);
  return 0;
}
