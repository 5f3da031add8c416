// The snapshot restore: a record resuming a level with whatever snapshot the
// input holds is written to a data folder and the game starts on it, headless,
// with the game's own content. A snapshot the game cannot play must be dropped
// (the level starts afresh), never crash the rebuild or leave a broken board.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "app/scenes/MainScene.h"
#include "core/ContentLoader.h"
#include "persistence/Encryptor.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace {

struct Setup {
  std::string dir;
  ContentLoader loader = ContentLoader::FromFolder(TAPFORT_DEFAULT_CONTENT_DIR);
  Setup() {
    dir = MakeFuzzScratchFolder();
    if (!loader.Ok()) std::abort();
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(dir);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  const std::string snapshot(reinterpret_cast<const char*>(data), size);
  // Past the tutorial, resuming: the input is the snapshot itself.
  const std::string record =
      R"({"Level":4,"TutorialDone":true,"FirstTutorialShown":true,"ModIntroduced":true,)"
      R"("IsLevelSaved":true,"GameData":)" +
      snapshot + "}";
  std::filesystem::remove_all(setup.dir);
  std::filesystem::create_directories(setup.dir);
  engine::Files::WriteAllText(PlayerProgressHelper::SaveFilePath(),
                              Encryptor::EncryptBase64(record));
  engine::Random::InitState(1);
  {
    engine::Engine engine;
    MainScene::Register(engine, setup.loader.Content());
    engine.Scenes().LoadSceneNow("Main");
    engine::HeadlessRunner runner(engine);
    for (int frame = 0; frame < 3; ++frame) runner.RunFrame();
  }
  return 0;
}
