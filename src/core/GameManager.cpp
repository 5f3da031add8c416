/*
 * Drives one level through its states and keeps the progress record in step with it. Awake reads
 * the progress; Start runs a routine that loads the level, enters Gameplay a frame later and makes
 * one start broadcast: tutorial, resumed level or fresh level. Progress.IsLevelSaved decides
 * between the last two, so each path that drops a snapshot clears it. SaveLevelData changes the
 * record in memory, and UpdateProgress writes it out. The injected pointers must be set before
 * Awake, which already reads the gameplay configuration.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "core/AssetsConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelData.h"
#include "core/LevelsConfiguration.h"
#include "core/Messenger.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "grid/GridManager.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace {
// Holds the replacement clock for the whole process; while it is empty, LocalNow reads the system
// clock.
GameManager::Clock& ClockOverride() {
  static GameManager::Clock clock;
  return clock;
}
}  // namespace

void GameManager::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GridManager>(), c.Resolve<EnemyManager>(),
                      c.Resolve<AssetsConfiguration>(), c.Resolve<GameplayConfiguration>(),
                      c.Resolve<LevelsConfiguration>(), c.Resolve<Level::Factory>());
}

void GameManager::DependencyInjection(GridManager* grid, EnemyManager* enemies,
                                      AssetsConfiguration* assets, GameplayConfiguration* gameplay,
                                      LevelsConfiguration* levels, Level::Factory* factory) {
  gridManager = grid;
  enemyManager = enemies;
  assetsConfig = assets;
  gameplayConfig = gameplay;
  levelConfig = levels;
  levelFactory = factory;
}

void GameManager::Awake() {
  engine::Time::SetVSyncCount(0);
  engine::Time::SetTargetFrameRate(gameObject().GetScene().GetEngine().Screen().refreshRate);
  Progress = PlayerProgressHelper::ReadPlayerProgress();
  Progress.FillData();
  if (gameplayConfig->PreloadLevelOnStartup) Invoke([this] { LoadLevel(); }, 0.1f);
}

void GameManager::Start() { StartRoutine(StartLevelRoutine()); }

engine::Routine GameManager::StartLevelRoutine() {
  // Loading comes before the state changes and broadcasts, since it sets CurrentLevel and may
  // clear IsLevelSaved, which picks the branch below.
  LoadLevel();
  SetGameState(::GameState::PreGameplay);
  co_await engine::NextFrame();
  SetGameState(::GameState::Gameplay);
  if (!Progress.TutorialDone) {
    Progress.FirstTutorialShown = false;
    Messenger::Broadcast<Message::StartTutorial>();
  } else if (Progress.IsLevelSaved) {
    // The listeners read the resume's own copy: one of them may take a new
    // snapshot (a dead board re-coloured), which replaces CurrentGameData.
    const auto resumed = std::make_shared<const ::GameData>(*CurrentGameData);
    resuming = true;
    try {
      Messenger::Broadcast<Message::LoadLevel>(*resumed);
    } catch (...) {
      // Cleared on failure too; otherwise later calls of SaveLevelData would go on being
      // postponed.
      resuming = false;
      throw;
    }
    resuming = false;
    // A snapshot asked for while the level was being rebuilt is taken now,
    // when every listener has rebuilt its part (the level object its counters).
    if (snapshotAfterResume) {
      // Cleared before the call, and resuming is already false, so SaveLevelData now runs in full
      // instead of postponing itself again.
      snapshotAfterResume = false;
      SaveLevelData();
    }
  } else {
    Messenger::Broadcast<Message::StartLevel>(CurrentLevel);
  }
}

void GameManager::SetGameState(::GameState value) {
  // During the first broadcast GetGameState() still gives the old state, and during the second the
  // new one; both pass the same pair. Going from Gameplay to GameOverWin, listeners get
  // (GameOverWin, Gameplay) twice.
  previousGameState = gameState;
  Messenger::Broadcast<Message::PreGameStateChange>(value, previousGameState);
  gameState = value;
  Messenger::Broadcast<Message::PostGameStateChange>(value, previousGameState);
}

void GameManager::DropSnapshot(const std::string& why) {
  engine::Log::Warning(why + "; the snapshot is dropped and the next level by levels won starts");
  // Clearing the flag is what sends LoadLevel on to its choice by levels won.
  Progress.IsLevelSaved = false;
  Progress.GameData.reset();
  CurrentGameData.reset();
}

void GameManager::LoadLevel() {
  if (Progress.IsLevelSaved) {
    if (!Progress.GameData) {
      DropSnapshot("The progress says a level is saved but holds no snapshot");
    } else if (auto saved = levelConfig->FindLevel(Progress.GameData->LevelName)) {
      // The snapshot is shared with Progress, not copied, which is why the resume broadcast works
      // on a copy of its own.
      CurrentGameData = Progress.GameData;
      CurrentLevelData = saved;
      // A resumed level starts with the counts still left in the snapshot, not the level's full
      // ones.
      levelConfig->SetLevel(saved->StartHeight, CurrentGameData->EnemiesLeft,
                            CurrentGameData->VikingsLeft, saved->ColorSet);
    } else {
      DropSnapshot("The saved level \"" + Progress.GameData->LevelName +
                   "\" is not in the level list");
    }
  }
  // Not an else: a snapshot dropped just above has cleared the flag, and the level is then chosen
  // here.
  if (!Progress.IsLevelSaved) {
    CurrentLevelData = levelConfig->GetReapitingLevel(Progress.Level);
    levelConfig->SetLevel(CurrentLevelData->StartHeight, CurrentLevelData->EnemiesToDefeat,
                          CurrentLevelData->VikingsToDefeat, CurrentLevelData->ColorSet);
  }
  const auto& levels = levelConfig->Levels;
  const auto at = std::find(levels.begin(), levels.end(), CurrentLevelData);
  // The list index is logged from one, so the first level appears as "Level 1".
  engine::Log::Info("Level " + std::to_string(at - levels.begin() + 1) + " \"" +
                    CurrentLevelData->Name() + "\" starts" +
                    (Progress.IsLevelSaved ? " from its snapshot" : ""));
  // The level object and the grid size must exist before the snapshot check below, which compares
  // saved queues with the spawn points and saved cells with the grid.
  CurrentLevel = levelFactory->Create(CurrentLevelData->Level);
  levelConfig->GridSize = CurrentLevelData->Decorations.GridSize();
  // A snapshot taken with another layout of the level (a cell or queue out of
  // range), or one no game could have saved (two enemies on a cell, a fallen
  // castle, ...), cannot be played: the level starts afresh instead, and the
  // levels won are kept.
  if (Progress.IsLevelSaved && CurrentGameData) {
    const std::string misfit = EnemyManager::SnapshotMisfit(
        *CurrentGameData, levelConfig->GridSize,
        static_cast<int>(CurrentLevel->SpawnTransforms.size()),
        CurrentLevelData->ColorSet ? &CurrentLevelData->ColorSet->Colors : nullptr);
    if (!misfit.empty()) {
      engine::Log::Warning("The snapshot does not fit level \"" + CurrentLevelData->Name() +
                           "\": " + misfit + "; it is dropped and the level starts afresh");
      Progress.IsLevelSaved = false;
      Progress.GameData.reset();
      CurrentGameData.reset();
      // The counts set earlier came from the rejected snapshot, so the level's full ones replace
      // them. CurrentLevelData and the level object stay, unlike after DropSnapshot, where another
      // level may be chosen.
      levelConfig->SetLevel(CurrentLevelData->StartHeight, CurrentLevelData->EnemiesToDefeat,
                            CurrentLevelData->VikingsToDefeat, CurrentLevelData->ColorSet);
    }
  }
}

void GameManager::OnLevelWin() {
  // Once the state has left Gameplay, a second win or a late loss is ignored, so a win is not
  // counted twice.
  if (gameState != ::GameState::Gameplay) return;
  SetGameState(::GameState::GameOverWin);
  Progress.TutorialDone = true;
  Progress.CountLevelWon();
  Progress.IsLevelSaved = false;
  // Written after the win is counted and the saved flag cleared, so the file leads to the next
  // level and not back into this one.
  UpdateProgress();
  SetGameState(::GameState::Menu);
}

void GameManager::OnLevelLose() {
  if (gameState != ::GameState::Gameplay) return;
  SetGameState(::GameState::GameOverLose);
  // In memory only: a snapshot written earlier is resumed at the next start.
  Progress.IsLevelSaved = false;
}

void GameManager::SaveLevelData() {
  if (resuming) {
    snapshotAfterResume = true;
    return;
  }
  // Outside Gameplay, before the tutorial is done or with Progress.Level at zero or less, the call
  // removes the snapshot held in Progress instead of leaving an old one there.
  if (gameState != ::GameState::Gameplay || !Progress.TutorialDone || Progress.Level <= 0) {
    Progress.GameData.reset();
    Progress.IsLevelSaved = false;
    return;
  }
  // A new object is built each time, so holders of the previous snapshot keep theirs unchanged.
  auto data = std::make_shared<::GameData>(CurrentLevelData->Name(), CurrentLevel->CastleHP(),
                                           CurrentLevel->EnemiesLeft, CurrentLevel->VikingsLeft);
  const std::vector<GridNode*> nodes = gridManager->GridToList();
  for (const GridNode* node : nodes) {
    if (const Enemy* e = node->Enemy)
      data->Enemies.emplace_back(e->Type, e->Color, true, node->Index(), -1, -1);
  }
  for (const WaitQueue& queue : enemyManager->WaitQueues) {
    for (int32_t i = 0; i < queue.Count(); ++i) {
      const Enemy* e = queue[i];
      // A waiting enemy is stored the other way round: the cell is a filler, and the queue and
      // place count. The third enemy of queue 1 gets cell (0, 0), queue 1, place 2.
      data->Enemies.emplace_back(e->Type, e->Color, false, engine::Vec2Int(0, 0), queue.ID, i);
    }
  }
  for (const GridNode* node : nodes) {
    if (const Barricade* b = node->Barricade) data->Barricades.emplace_back(node->Index(), b->HP());
  }
  CurrentGameData = data;
  Progress.IsLevelSaved = true;
  Progress.GameData = CurrentGameData;
}

void GameManager::UpdateProgress() { PlayerProgressHelper::SavePlayerProgress(Progress); }

void GameManager::OnQuitTimeSave() { Progress.appQuitTime = MinutesSinceZeroDate(LocalNow()); }

void GameManager::OnApplicationPause(bool paused) {
  // Coming back from a pause writes nothing.
  if (!paused) return;
  // The time is set first so that the write below includes it.
  OnQuitTimeSave();
  UpdateProgress();
}

void GameManager::OnApplicationQuit() {
  OnQuitTimeSave();
  UpdateProgress();
}

// An empty clock brings the system clock back.
void GameManager::SetClock(Clock clock) { ClockOverride() = std::move(clock); }

PlayerProgress::DateTime GameManager::LocalNow() {
  if (ClockOverride()) return ClockOverride()();
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t whole = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  auto fraction = duration_cast<microseconds>(now.time_since_epoch() % seconds(1));
  if (fraction.count() < 0) fraction += seconds(1);
  // tm_year counts from 1900 and tm_mon from zero: 5 March 2024 arrives as 124, 2 and 5. The local
  // fields are then joined as plain calendar time, with no zone attached.
  const local_days day{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
  return PlayerProgress::DateTime(duration_cast<microseconds>(day.time_since_epoch())) +
         hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec) + fraction;
}

double GameManager::MinutesSinceZeroDate(PlayerProgress::DateTime local) {
  // The ratio of 60 seconds makes the unit minutes, and double keeps the fraction: 90 seconds give
  // 1.5.
  return std::chrono::duration<double, std::ratio<60>>(local - PlayerProgress::ZeroDate()).count();
}
