#pragma once
// Runs one level from start to end: the game state machine (every change is
// announced before and after), the player's progress record in memory, the
// choice of level, the level object, the one start broadcast, win and loss,
// the snapshot of the running level, and writing the progress file on a win,
// a pause and a quit. The scene is reloaded for every level, so a GameManager
// lives exactly as long as one level.
#include <functional>
#include <memory>

#include "core/Level.h"
#include "persistence/PlayerProgress.h"
#include "platform/scene/Component.h"
#include "types/GameState.h"

class GridManager;
class EnemyManager;
class AssetsConfiguration;
class GameplayConfiguration;
class LevelsConfiguration;
class LevelData;

class GameManager : public engine::Component {
 public:
  using Clock = std::function<PlayerProgress::DateTime()>;

  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GridManager* gridManager, EnemyManager* enemyManager,
                           AssetsConfiguration* assetsConfig, GameplayConfiguration* gameplayConfig,
                           LevelsConfiguration* levelConfig, Level::Factory* levelFactory);

  // Creation: frame rate, the progress record, the optional early level load.
  void Awake() override;
  // Before the first frame: the start-level routine.
  void Start() override;
  // Going to the background and quitting both write the progress.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  PlayerProgress Progress;
  // The snapshot being resumed or last taken.
  std::shared_ptr<::GameData> CurrentGameData;
  // The level definition being played.
  std::shared_ptr<LevelData> CurrentLevelData;
  // The level object made for this level.
  Level* CurrentLevel = nullptr;

  ::GameState GetGameState() const { return gameState; }
  // Broadcasts PreGameStateChange, changes the state, broadcasts
  // PostGameStateChange; also when the state does not change.
  void SetGameState(::GameState value);
  ::GameState PreviousGameState() const { return previousGameState; }

  // Chooses the level (a saved snapshot's, else the next by wins) and makes its object.
  void LoadLevel();
  // Accepted only during Gameplay: the first of win and loss ends the level.
  void OnLevelWin();
  void OnLevelLose();
  // Snapshot of the running level into Progress (in memory only). Asked for
  // while a saved level is being resumed (by the start listeners), it is
  // taken once the resume is whole, never of a half-rebuilt level.
  void SaveLevelData();
  // Writes Progress to the progress file.
  void UpdateProgress();
  // Progress.appQuitTime ← minutes from 1 January of year 1 to now, local time.
  void OnQuitTimeSave();
  void GoToMenu() { SetGameState(::GameState::Menu); }
  void DestroyCurrentLevel() {}

  // The local wall clock; tests set a fixed one.
  static void SetClock(Clock clock);
  static PlayerProgress::DateTime LocalNow();
  static double MinutesSinceZeroDate(PlayerProgress::DateTime local);

 private:
  engine::Routine StartLevelRoutine();
  // Drops a snapshot that cannot be resumed, saying why.
  void DropSnapshot(const std::string& why);

  GridManager* gridManager = nullptr;
  EnemyManager* enemyManager = nullptr;
  AssetsConfiguration* assetsConfig = nullptr;
  GameplayConfiguration* gameplayConfig = nullptr;
  LevelsConfiguration* levelConfig = nullptr;
  Level::Factory* levelFactory = nullptr;
  ::GameState previousGameState = ::GameState::SplashScreen;
  ::GameState gameState = ::GameState::SplashScreen;
  // While the LoadLevel broadcast rebuilds a saved level: snapshots wait.
  bool resuming = false;
  bool snapshotAfterResume = false;
};
