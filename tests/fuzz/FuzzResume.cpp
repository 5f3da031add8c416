// A progress file, as the input gives it, and the level it leads to played
// to its end by the bot, headless, with the game's own content: whatever the
// file holds (a saved level whose board has no move, a snapshot that does not
// fit), the level plays with the castle's hit points between zero and where
// they started and counters that only go down, and it ends. The snapshot
// target stops after the resume; this one plays on past it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "FuzzScratch.h"
#include "app/bots/AutoPlayer.h"
#include "app/bots/TurnWatch.h"
#include "app/scenes/MainScene.h"
#include "core/ContentLoader.h"
#include "core/GameManager.h"
#include "core/Level.h"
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

// A level of the game's content ends in far less simulated time.
constexpr int kMaxFrames = 60 * 300;

[[noreturn]] void Broken(const char* what, int frame, int value) {
  std::fprintf(stderr, "resumed level broken at frame %d: %s %d\n", frame, what, value);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  std::filesystem::remove_all(setup.dir);
  std::filesystem::create_directories(setup.dir);
  engine::Files::WriteAllText(PlayerProgressHelper::SaveFilePath(),
                              std::string(reinterpret_cast<const char*>(data), size));
  engine::Random::InitState(1);
  engine::Engine engine;
  TurnWatch watch(engine);
  engine::HeadlessRunner runner(engine);
  MainScene::Register(engine, setup.loader.Content());
  engine.Scenes().LoadSceneNow(MainScene::NAME);
  std::ostringstream out;
  auto bot = AutoPlayer::Bot(runner, watch, 1, out);
  bool playing = false;
  int hp = 0, enemies = 0, vikings = 0;
  int frame = 0;
  for (; bot->Step() && frame < kMaxFrames; ++frame) {
    runner.RunFrame();
    const GameManager* game = watch.Game();
    if (!game || !game->CurrentLevel || game->GetGameState() != GameState::Gameplay) continue;
    const Level& level = *game->CurrentLevel;
    if (!playing) {
      playing = true;
      hp = level.CastleHP();
      enemies = level.EnemiesLeft;
      vikings = level.VikingsLeft;
      if (hp <= 0) Broken("castle hit points at the start", frame, hp);
    }
    if (level.CastleHP() < 0 || level.CastleHP() > hp)
      Broken("castle hit points", frame, level.CastleHP());
    if (level.EnemiesLeft < 0 || level.EnemiesLeft > enemies)
      Broken("enemies left", frame, level.EnemiesLeft);
    if (level.VikingsLeft < 0 || level.VikingsLeft > vikings)
      Broken("vikings left", frame, level.VikingsLeft);
    hp = level.CastleHP();
    enemies = level.EnemiesLeft;
    vikings = level.VikingsLeft;
  }
  if (!bot->Done()) Broken("no end after frames", frame, kMaxFrames);
  return 0;
}
