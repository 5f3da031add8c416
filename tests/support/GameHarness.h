#pragma once
// The game as it ships, on the headless engine: the game's own content
// (changed by a test's `tune`), a scratch data folder with the progress a test
// writes, a screen of any shape and safe area, the real tap path and a watch
// on its turns. For tests of what the player sees during play.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/bots/TurnWatch.h"
#include "app/scenes/MainScene.h"
#include "core/ContentLoader.h"
#include "core/GameContent.h"
#include "core/MessengerInternal.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Paths.h"
#include "support/ScratchDir.h"
#include "types/TemplateNames.h"
#include "ui/GUIManager.h"
#include "ui/GUIScreen.h"

namespace testsupport {

struct ScreenShape {
  int width = 540, height = 960;
  // Pixels a notch or a home bar takes at the top and the bottom.
  float notch = 0, homeBar = 0;
  std::string Name() const {
    return std::to_string(width) + "x" + std::to_string(height) +
           (notch > 0 ? " with a notch" : "");
  }
};

class GameHarness {
 public:
  using Shape = ScreenShape;

  GameHarness() {
    MessengerInternal::ResetForTesting();
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(data.Path());
  }
  ~GameHarness() {
    Stop();
    engine::Paths::SetPersistentDataPath("");
    engine::Log::SetMirrorToStderr(true);
  }
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  void Stop() {
    watch.reset();
    runner.reset();
    if (game) game->Scenes().UnloadAll();
    game.reset();
    MessengerInternal::ResetForTesting();
  }

  // The game's content as loaded from its folder.
  static std::shared_ptr<GameContent> Content() {
    ContentLoader loader = ContentLoader::FromFolder(engine::Paths::ResourcesPath());
    EXPECT_TRUE(loader.Ok());
    return loader.Content();
  }
  // The index of the first level on the largest grid, or -1.
  static int LargestLevel(const GameContent& content) {
    const auto& levels = content.Levels->Levels;
    for (size_t i = 0; i < levels.size(); ++i)
      if (levels[i]->Level == TemplateNames::LEVEL_LARGE) return static_cast<int>(i);
    return -1;
  }
  // A record that has won `level` levels and seen both tutorials.
  static PlayerProgress Record(int32_t level) {
    PlayerProgress p;
    p.Level = level;
    p.TutorialDone = p.FirstTutorialShown = level > 0;
    p.ModIntroduced = level > 1;
    return p;
  }

  // Starts the game from `progress` (written to the file first unless
  // `keepFile`); nothing has run a frame yet.
  void Start(const PlayerProgress& progress, const std::function<void(GameContent&)>& tune = {},
             Shape shape = {}, bool keepFile = false) {
    Stop();
    engine::Random::InitState(seed);
    std::shared_ptr<GameContent> content = Content();
    if (tune) tune(*content);
    if (!keepFile) PlayerProgressHelper::SavePlayerProgress(progress);
    game = std::make_unique<engine::Engine>();
    game->SetScreenSize(shape.width, shape.height);
    engine::ScreenState& screen = game->Screen();
    screen.safeX = 0;
    screen.safeY = shape.homeBar;
    screen.safeWidth = static_cast<float>(shape.width);
    screen.safeHeight = static_cast<float>(shape.height) - shape.notch - shape.homeBar;
    runner = std::make_unique<engine::HeadlessRunner>(*game);
    MainScene::Register(*game, content);
    watch = std::make_unique<TurnWatch>(*game);
    game->Scenes().LoadSceneNow(MainScene::NAME);
  }
  // The next start after this one, from the file as it was left.
  void Restart(const std::function<void(GameContent&)>& tune = {}, Shape shape = {}) {
    Start(PlayerProgress(), tune, shape, true);
  }
  bool Settle(int maxFrames = 1800) {
    return runner->RunUntil([this] { return watch->Settled(); }, maxFrames);
  }

  engine::Scene& Scene() { return *game->Scenes().ActiveScene(); }
  template <class T>
  T* Resolve() {
    return Scene().GetContainer()->Resolve<T>();
  }
  GUIScreen* Screen(GUIScreenType type) {
    for (GUIScreen* s : Resolve<GUIManager>()->AllOpenedUIScreens())
      if (s && s->GUIScreenType == type) return s;
    return nullptr;
  }
  engine::Vec2 ScreenOf(engine::Vec3 world) const {
    const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
    return engine::Vec2(s.x, s.y);
  }

  uint32_t seed = 5;
  ScratchDir data;
  std::unique_ptr<engine::Engine> game;
  std::unique_ptr<engine::HeadlessRunner> runner;
  std::unique_ptr<TurnWatch> watch;
};

}  // namespace testsupport
