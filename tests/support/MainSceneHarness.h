#pragma once
// The game scene "Main" on a headless engine with a small content set made in
// code and a scratch data folder: for tests of the game flow, the level object
// and the composition root. Records the bus messages the flow sends.
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/MainScene.h"
#include "app/scenes/ServiceInstaller.h"
#include "core/GameContent.h"
#include "core/GameManager.h"
#include "core/Messenger.h"
#include "persistence/Encryptor.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Paths.h"
#include "support/ScratchDir.h"
#include "types/TemplateNames.h"

namespace testsupport {

// Five levels on the small level template, named Level_A … Level_E; play
// loops back to Level_C after the last. Every level has its own targets and
// formation height so a test can tell which one was loaded.
inline std::shared_ptr<GameContent> SmallContent() {
  auto content = std::make_shared<GameContent>();
  content->Assets = std::make_shared<AssetsConfiguration>();
  AssetsConfiguration& assets = *content->Assets;
  assets.HandPrefab = "TestHand";
  assets.BckgdPrefab = "TestBackground";
  assets.BarricadePrefab = "TestBarricade";
  // The game's own enemy and effects, so the waves run as in play.
  assets.EnemyPrefab = TemplateNames::ENEMY;
  assets.ArrowPrefab = TemplateNames::ARROW;
  assets.IceCube = TemplateNames::ICE_CUBE;
  assets.FireExplosionParticle = TemplateNames::FIRE_EXPLOSION;
  assets.LightningExplosionParticle = TemplateNames::LIGHTNING_EXPLOSION;
  assets.LightningStrikeParticle = TemplateNames::LIGHTNING_STRIKE;
  assets.IceTrail = TemplateNames::ICE_TRAIL;
  assets.HelmetParticle = TemplateNames::HELMET_PARTICLE;
  assets.DeathParticles = {TemplateNames::DEATH_PUFF_BLUE, TemplateNames::DEATH_PUFF_GREEN,
                           TemplateNames::DEATH_PUFF_PURPLE, TemplateNames::DEATH_PUFF_RED,
                           TemplateNames::DEATH_PUFF_YELLOW};
  for (const char* color : {"Blue", "Green", "Purple", "Red", "Yellow"}) {
    assets.BodyMaterials.push_back(
        std::make_shared<engine::Material>(std::string("Body") + color, engine::Vec4(1)));
    assets.HeadMaterials.push_back(
        std::make_shared<engine::Material>(std::string("Head") + color, engine::Vec4(1)));
    assets.LightingMaterials.push_back(
        std::make_shared<engine::Material>(std::string("Lightning") + color, engine::Vec4(1)));
  }
  assets.GrayMaterial =
      std::make_shared<engine::Material>("Gray", engine::Vec4(0.5f, 0.5f, 0.5f, 1));
  content->Gameplay = std::make_shared<GameplayConfiguration>();
  content->Gameplay->SpawnInterval = 0.05f;
  content->Gameplay->FlyightDuration = 0.3f;
  content->Gameplay->RunSpeedMultiplier = 8;
  content->Gameplay->WalkSpeedMultiplier = 4;
  content->Gameplay->InputLayerMask = 1 << 3;
  content->Audio = std::make_shared<AudioConfiguration>();
  content->Editor = std::make_shared<EditorConfiguration>();
  content->GUI = std::make_shared<GUIConfiguration>();
  content->Levels = std::make_shared<LevelsConfiguration>();
  auto colors = std::make_shared<ColorSet>();
  colors->Colors = {MatColor::Blue, MatColor::Red};
  const char* names[] = {"Level_A", "Level_B", "Level_C", "Level_D", "Level_E"};
  for (int i = 0; i < 5; ++i) {
    auto level = std::make_shared<LevelData>();
    level->SetName(names[i]);
    level->Level = TemplateNames::LEVEL_SMALL;
    level->ColorSet = colors;
    level->StartHeight = 2 + i;
    level->EnemiesToDefeat = 10 + i;
    level->VikingsToDefeat = i % 2 ? 2 : 0;
    level->VikingsFrequency = 4;
    level->Decorations = StringTable2D(5, 7);
    content->Levels->Levels.push_back(level);
  }
  content->Levels->LevelRepeatStartIndex = 2;
  content->Levels->MaxHP = 3;
  return content;
}

class MainSceneHarness {
 public:
  MainSceneHarness() : content(SmallContent()) {
    MessengerInternal::ResetForTesting();
    engine::Paths::SetPersistentDataPath(data.Path());
  }
  ~MainSceneHarness() {
    // Components remove their own listeners as the scene goes; then nothing may remain.
    engineOwned.reset();
    for (int id : logIds) engine::Log::Unsubscribe(id);
    MessengerInternal::ResetForTesting();
    GameManager::SetClock({});
    engine::Paths::SetPersistentDataPath("");
  }
  MainSceneHarness(const MainSceneHarness&) = delete;
  MainSceneHarness& operator=(const MainSceneHarness&) = delete;

  // The progress file as the next start will find it.
  void WriteProgress(const PlayerProgress& progress) const {
    PlayerProgressHelper::SavePlayerProgress(progress);
  }
  PlayerProgress FileProgress() const {
    PlayerProgress read;
    std::string problem;
    const std::string text = data.Read(PlayerProgressHelper::FILE_NAME);
    return PlayerProgressHelper::FromJson(DecodeBase64(text), read, problem) ? read
                                                                             : PlayerProgress();
  }
  std::string FileText() const { return data.Read(PlayerProgressHelper::FILE_NAME); }

  // Makes the engine and loads the scene; nothing has run a frame yet.
  void Load() {
    engineOwned = std::make_unique<engine::Engine>();
    MainScene::Register(*engineOwned, content);
    for (auto& extra : extraTemplates) engineOwned->Templates().Register(extra.name, extra.build);
    engineOwned->Scenes().LoadSceneNow(MainScene::NAME);
  }
  // Load, then the two frames of the start-level routine.
  void Start() {
    Load();
    Frames(2);
  }
  // The next level start: a fresh engine and scene reading the file again.
  void Restart() {
    engineOwned.reset();
    MessengerInternal::ResetForTesting();
    journal.clear();
    Start();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engineOwned->Tick(1.0 / 60.0);
  }

  engine::Engine& Engine() { return *engineOwned; }
  engine::Scene& Scene() { return *engineOwned->Scenes().ActiveScene(); }
  template <class T>
  T* Resolve() {
    return Scene().GetContainer()->Resolve<T>();
  }
  GameManager& Game() { return *Resolve<GameManager>(); }
  Level& CurrentLevel() { return *Game().CurrentLevel; }

  // Records the messages of the game flow as text, after all other listeners.
  void RecordFlow() {
    auto* key = &journal;
    Messenger::AddListener<Message::PreGameStateChange>(
        key,
        [this](GameState next, GameState previous) {
          journal.push_back(std::string("pre:") + GameStateName(next) + "<" +
                            GameStateName(previous));
        },
        100);
    Messenger::AddListener<Message::PostGameStateChange>(
        key,
        [this](GameState next, GameState previous) {
          journal.push_back(std::string("post:") + GameStateName(next) + "<" +
                            GameStateName(previous));
        },
        100);
    Messenger::AddListener<Message::StartTutorial>(
        key, [this] { journal.push_back("StartTutorial"); }, 100);
    Messenger::AddListener<Message::StartLevel>(
        key,
        [this](Level* level) {
          journal.push_back(std::string("StartLevel:") +
                            (level == Game().CurrentLevel ? "current" : "other"));
        },
        100);
    Messenger::AddListener<Message::LoadLevel>(
        key, [this](const GameData& data) { journal.push_back("LoadLevel:" + data.LevelName); },
        100);
    // Waves lock and release input too; tests count the locks instead of listing them.
    Messenger::AddListener<Message::LockInput>(
        key, [this](bool locked) { locks += locked; }, 100);
    Messenger::AddListener<Message::Run>(
        key, [this] { journal.push_back("Run"); }, 100);
  }
  // Counts of one entry in the journal.
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : journal) n += e == entry;
    return n;
  }

  // Log lines of a type from now on.
  void CaptureLog() {
    logIds.push_back(engine::Log::Subscribe([this](const engine::LogMessage& m) {
      logged.push_back(std::string(engine::LogTypeName(m.type)) + ": " + m.text);
    }));
  }

  static std::string DecodeBase64(const std::string& text) {
    return Encryptor::DecryptBase64(text);
  }

  ScratchDir data;
  std::shared_ptr<GameContent> content;
  std::vector<engine::Template> extraTemplates;  // registered at Load
  std::vector<std::string> journal;
  int locks = 0;  // LockInput(true) broadcasts seen
  std::vector<std::string> logged;

 private:
  std::unique_ptr<engine::Engine> engineOwned;
  std::vector<int> logIds;
};

}  // namespace testsupport
