#pragma once
// The game scene "Main" played through the real tap path, for tests of the
// waves, the elimination and the advance: the small content of the game-flow
// tests plus levels of any size, boards given as text in the board dump's
// notation (resumed from a snapshot), taps on cells through the headless
// pointer, and a journal of the bus messages of a turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/bots/AutoPlayer.h"
#include "app/bots/BoardDump.h"
#include "app/bots/TurnWatch.h"
#include "app/scenes/MainScene.h"
#include "core/GameContent.h"
#include "core/GameManager.h"
#include "core/Level.h"
#include "core/Messenger.h"
#include "core/MessengerInternal.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "grid/GridManager.h"
#include "input/PlayerInput.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Paths.h"
#include "support/ColourLetters.h"
#include "support/MainSceneHarness.h"
#include "support/ScratchDir.h"

namespace testsupport {

class TurnHarness {
 public:
  TurnHarness() : content(SmallContent()) {
    MessengerInternal::ResetForTesting();
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(data.Path());
    engine::Random::InitState(7);
    // No reward modifiers unless a test asks for them.
    content->Gameplay->MinComboForModifier = 1000;
    content->Assets->BarricadePrefab = TemplateNames::BARRICADE;
    content->Assets->HandPrefab = TemplateNames::HAND;
    content->Assets->BckgdPrefab = TemplateNames::DARK_BACKGROUND;
  }
  ~TurnHarness() {
    Stop();
    for (int id : logIds) engine::Log::Unsubscribe(id);
    MessengerInternal::ResetForTesting();
    engine::Paths::SetPersistentDataPath("");
    engine::Log::SetMirrorToStderr(true);
  }
  TurnHarness(const TurnHarness&) = delete;
  TurnHarness& operator=(const TurnHarness&) = delete;

  // Appends a level, by default on the small level template (two queues, at
  // x = -1 and x = 1). `decorations` are the table's rows from the castle side down; a
  // "b" in a cell places a barricade. Returns its index in the level list.
  int AddLevel(const std::string& name, int width, int height, int startHeight,
               int enemiesToDefeat = 50, int vikingsToDefeat = 0, int vikingsFrequency = 0,
               const std::vector<std::string>& decorations = {},
               const char* levelTemplate = TemplateNames::LEVEL_SMALL) {
    auto level = std::make_shared<LevelData>();
    level->SetName(name);
    level->Level = levelTemplate;
    level->ColorSet = content->Levels->Levels[0]->ColorSet;
    level->StartHeight = startHeight;
    level->EnemiesToDefeat = enemiesToDefeat;
    level->VikingsToDefeat = vikingsToDefeat;
    level->VikingsFrequency = vikingsFrequency;
    level->Decorations = StringTable2D(width, height);
    for (size_t row = 0; row < decorations.size(); ++row) {
      std::istringstream cells(decorations[row]);
      std::string cell;
      for (int x = 0; cells >> cell && x < width; ++x)
        level->Decorations.Set(x, static_cast<int>(row), cell);
    }
    content->Levels->Levels.push_back(level);
    return static_cast<int>(content->Levels->Levels.size()) - 1;
  }

  // A record that plays level `level` (by wins) after the tutorial.
  static PlayerProgress Fresh(int level, bool modIntroduced = true) {
    PlayerProgress p;
    p.Level = level;
    p.TutorialDone = true;
    p.FirstTutorialShown = true;
    p.ModIntroduced = modIntroduced;
    return p;
  }

  // A record resuming `levelName` with the board written as the dump writes
  // it (rows from the castle side down; "nr" a red regular enemy, "f-" a fire
  // enemy, "#2" a barricade of 2 points, ".." empty). The queues are topped up
  // with random enemies when it is rebuilt.
  static PlayerProgress Resume(int level, const std::string& levelName,
                               const std::vector<std::string>& rows, int castleHP = 10,
                               int enemiesLeft = 50, int vikingsLeft = 0,
                               bool modIntroduced = true) {
    PlayerProgress p = Fresh(level, modIntroduced);
    p.IsLevelSaved = true;
    p.GameData = std::make_shared<GameData>(levelName, castleHP, enemiesLeft, vikingsLeft);
    const int height = static_cast<int>(rows.size());
    for (int r = 0; r < height; ++r) {
      std::istringstream cells(rows[static_cast<size_t>(r)]);
      std::string cell;
      for (int x = 0; cells >> cell; ++x) {
        const engine::Vec2Int at(x, height - 1 - r);
        if (cell == "..") continue;
        if (cell[0] == '#') {
          p.GameData->Barricades.emplace_back(at, std::stoi(cell.substr(1)));
          continue;
        }
        p.GameData->Enemies.emplace_back(Kind(cell[0]), testsupport::ColourOfLetter(cell[1]), true,
                                         at, -1, -1);
      }
    }
    return p;
  }
  static EnemyType Kind(char c) {
    switch (c) {
      case 'f':
        return EnemyType::Fire;
      case 'l':
        return EnemyType::Lighting;
      case 'i':
        return EnemyType::Ice;
      case 'v':
        return EnemyType::Viking;
      default:
        return EnemyType::Regular;
    }
  }

  // A resumed board may use colours the small content's set leaves out: the
  // level's set is widened to them (appended, so the set's first colours keep
  // their draws), as the game only ever saves colours of the level's own set.
  void WriteProgress(const PlayerProgress& progress) const {
    if (progress.GameData)
      if (auto level = content->Levels->FindLevel(progress.GameData->LevelName)) {
        auto widened = std::make_shared<ColorSet>(*level->ColorSet);
        for (const EnemyData& e : progress.GameData->Enemies)
          if (e.Color != MatColor::None && std::find(widened->Colors.begin(), widened->Colors.end(),
                                                     e.Color) == widened->Colors.end())
            widened->Colors.push_back(e.Color);
        level->ColorSet = widened;
      }
    PlayerProgressHelper::SavePlayerProgress(progress);
  }

  // A fresh engine and scene reading the progress file, through the two
  // frames of the start-level routine. The journal starts empty.
  void Start() {
    Stop();
    MessengerInternal::ResetForTesting();
    journal.clear();
    engineOwned = std::make_unique<engine::Engine>();
    engineOwned->SetScreenSize(screenWidth, screenHeight);
    watch = std::make_unique<TurnWatch>(*engineOwned);
    runner = std::make_unique<engine::HeadlessRunner>(*engineOwned);
    Record();
    MainScene::Register(*engineOwned, content);
    // The tutorials' hand and backdrop, where the game has not registered them.
    for (const char* name : {TemplateNames::HAND, TemplateNames::DARK_BACKGROUND})
      if (!engineOwned->Templates().Find(name))
        engineOwned->Templates().Register(name, [](engine::GameObject&) {});
    engineOwned->Scenes().LoadSceneNow(MainScene::NAME);
    Frames(2);
  }
  // The application quits (the progress is written) and the game starts again.
  void QuitAndRestart() {
    engineOwned->SendApplicationQuit();
    Start();
  }
  void Stop() {
    runner.reset();
    watch.reset();
    engineOwned.reset();
  }

  void Frames(int n) { runner->RunFrames(n); }
  void Seconds(double s) { runner->RunSeconds(s); }
  // Until the board would take a tap, or the level has ended.
  bool Settle(int maxFrames = 1800) {
    return runner->RunUntil(
        [this] {
          return watch->Settled() || watch->LevelOutcome() == TurnWatch::Outcome::Won ||
                 watch->LevelOutcome() == TurnWatch::Outcome::Lost;
        },
        maxFrames);
  }

  // Taps the enemy on a cell through the pointer; true when a turn started.
  bool TapCell(int x, int y) {
    Enemy* enemy = Grid().Grid(x, y)->Enemy;
    EXPECT_NE(enemy, nullptr) << "no enemy on (" << x << ", " << y << ")";
    if (!enemy) return false;
    auto point = AutoPlayer::AimAt(*enemy, content->Gameplay->InputLayerMask);
    EXPECT_TRUE(point.has_value()) << "no screen point reaches (" << x << ", " << y << ")";
    if (!point) return false;
    const int before = watch->Turns();
    runner->Tap(*point);
    return watch->Turns() > before;
  }

  std::string Board() { return BoardDump::Rows(Grid()); }
  // The board as the rows of a test, from the castle side down.
  static std::string Rows(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& r : rows) text += r + "\n";
    return text;
  }

  engine::Engine& Engine() { return *engineOwned; }
  engine::Scene& Scene() { return *engineOwned->Scenes().ActiveScene(); }
  GameManager& Game() { return *watch->Game(); }
  GridManager& Grid() { return *watch->Grid(); }
  EnemyManager& Enemies() { return *watch->Enemies(); }
  ::Level& Level() { return *Game().CurrentLevel; }
  PlayerInput& Input() { return *watch->Input(); }
  TurnWatch& Watch() { return *watch; }
  engine::HeadlessRunner& Runner() { return *runner; }

  // Log lines from now on, as "Warning: text".
  void CaptureLog() {
    logIds.push_back(engine::Log::Subscribe([this](const engine::LogMessage& m) {
      logged.push_back(std::string(engine::LogTypeName(m.type)) + ": " + m.text);
    }));
  }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : journal) n += e == entry;
    return n;
  }

  ScratchDir data;
  std::shared_ptr<GameContent> content;
  int screenWidth = 540, screenHeight = 960;
  // The turn's messages in the order they are sent (recorded before every
  // game listener): "LockInput:true",
  // "OnCombo:5,1", "AttackCastle:2", "EnemiesApproach:1", "UpdateHP", "Run",
  // "ShowSecondTutorial", "NoMoves".
  std::vector<std::string> journal;
  std::vector<std::string> logged;

 private:
  void Record() {
    auto* key = &journal;
    Messenger::AddListener<Message::LockInput>(
        key,
        [this](bool locked) { journal.push_back(locked ? "LockInput:true" : "LockInput:false"); },
        -100);
    Messenger::AddListener<Message::OnCombo>(
        key,
        [this](int32_t count, int32_t vikings) {
          journal.push_back("OnCombo:" + std::to_string(count) + "," + std::to_string(vikings));
          return true;  // "won": an answer that moves nothing, so the level's answer decides
        },
        -100);
    Messenger::AddListener<Message::AttackCastle>(
        key,
        [this](const std::vector<Enemy*>& attackers) {
          journal.push_back("AttackCastle:" + std::to_string(attackers.size()));
        },
        -100);
    Messenger::AddListener<Message::EnemiesApproach>(
        key, [this](int32_t rows) { journal.push_back("EnemiesApproach:" + std::to_string(rows)); },
        -100);
    Messenger::AddListener<Message::UpdateHP>(
        key, [this] { journal.push_back("UpdateHP"); }, -100);
    Messenger::AddListener<Message::Run>(
        key, [this] { journal.push_back("Run"); }, -100);
    Messenger::AddListener<Message::ShowSecondTutorial>(
        key, [this](engine::Vec3) { journal.push_back("ShowSecondTutorial"); }, -100);
    Messenger::AddListener<Message::NoMoves>(
        key, [this](int32_t) { journal.push_back("NoMoves"); }, -100);
  }

  std::unique_ptr<engine::Engine> engineOwned;
  std::unique_ptr<TurnWatch> watch;
  std::unique_ptr<engine::HeadlessRunner> runner;
  std::vector<int> logIds;
};

}  // namespace testsupport
