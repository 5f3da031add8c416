// The preferences file: whatever it holds, the store loads (setting a damaged
// file aside), every getter answers, and a save writes a file that loads
// back to the same values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzScratch.h"
#include "platform/core/Log.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"

using engine::Preferences;

namespace {

struct Setup {
  std::string dir;
  Setup() {
    dir = MakeFuzzScratchFolder();
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(dir);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  std::filesystem::remove_all(setup.dir);
  std::filesystem::create_directories(setup.dir);
  std::ofstream(Preferences::FilePath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Preferences::Reload();
  for (const char* key : {"coins", "volume", "name", "a", ""}) {
    Preferences::GetInt(key, 7);
    Preferences::GetFloat(key, 0.5f);
    Preferences::GetString(key, "x");
  }
  Preferences::SetInt("coins", 3);
  Preferences::Save();
  Preferences::Reload();
  if (Preferences::GetInt("coins") != 3) std::abort();
  return 0;
}
