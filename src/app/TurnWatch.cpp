/*
 * Follows the course of a level by listening on the message bus: it counts the turns that taps
 * start, keeps the level's outcome, times and castle health, and calls back when input is released
 * or the level ends. Input locks and state changes arrive as messages and update the fields that
 * the getters then read. The scene's managers are looked up again at each call, so they follow a
 * reload of the scene, and may be null.
 */
#include "app/TurnWatch.h"

#include <exception>

#include "core/GameManager.h"
#include "core/LevelData.h"
#include "core/Messenger.h"
#include "enemies/EnemyManager.h"
#include "grid/GridManager.h"
#include "input/PlayerInput.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace {
// Before and after every game listener of the same message.
constexpr int32_t FIRST = -1000;
constexpr int32_t LAST = 1000;

template <class T>
T* FromScene(engine::Engine& engine) {
  engine::Scene* scene = engine.Scenes().ActiveScene();
  engine::Container* container = scene ? scene->GetContainer() : nullptr;
  return container && container->Has<T>() ? container->Resolve<T>() : nullptr;
}
}  // namespace

TurnWatch::TurnWatch(engine::Engine& e) : engine(e) {
  // A tap starts a turn when the grid locks input while the tap is being told.
  Messenger::AddListener(
      Message::OnTap, &inTap, [this](Enemy*) { inTap = true; }, FIRST);
  // Keyed by another member's address, so that the two OnTap listeners of one object can be told
  // apart and removed one by one.
  Messenger::AddListener(
      Message::OnTap, &turns, [this](Enemy*) { inTap = false; }, LAST);
  Messenger::AddListener(
      Message::LockInput, this, [this](bool lockedNow) { OnLockInput(lockedNow); }, LAST);
  Messenger::AddListener(
      Message::PostGameStateChange, this,
      [this](GameState next, GameState previous) { OnStateChanged(next, previous); }, LAST);
}

TurnWatch::~TurnWatch() {
  // A bus already cleared (between tests) has nothing left to remove.
  try {
    Messenger::RemoveListener(Message::OnTap, &inTap, [](Enemy*) {});
    Messenger::RemoveListener(Message::OnTap, &turns, [](Enemy*) {});
    Messenger::RemoveListener(Message::LockInput, this, [](bool) {});
    Messenger::RemoveListener(Message::PostGameStateChange, this, [](GameState, GameState) {});
  } catch (const std::exception&) {
  }
}

void TurnWatch::OnLockInput(bool lockedNow) {
  if (lockedNow) {
    // Only a lock that arrives during a tap and finds input free counts. A second lock before the
    // release adds nothing: lock, lock, release inside one tap is one turn.
    if (inTap && !locked) ++turns;
    locked = true;
    return;
  }
  // Saved before the flag is cleared, so a release without an earlier lock calls nobody back.
  const bool wasLocked = locked;
  locked = false;
  GameManager* game = Game();
  if (wasLocked && game && game->GetGameState() == GameState::Gameplay && onInputReleased)
    onInputReleased();
}

void TurnWatch::OnStateChanged(GameState next, GameState) {
  GameManager* game = Game();
  if (next == GameState::PreGameplay) {
    // A new load of the game scene: its input starts enabled.
    turns = 0;
    locked = false;
    inTap = false;
    outcome = Outcome::Waiting;
  } else if (next == GameState::Gameplay && outcome == Outcome::Waiting) {
    // Reached once per load: a later return to Gameplay finds the outcome at Playing or beyond, so
    // the start time and level name stay.
    outcome = Outcome::Playing;
    startTime = engine::Time::RealNow();
    levelIndex = game ? game->Progress.Level : 0;
    levelName = game && game->CurrentLevelData ? game->CurrentLevelData->Name() : std::string();
  } else if ((next == GameState::GameOverWin || next == GameState::GameOverLose) &&
             outcome == Outcome::Playing) {
    outcome = next == GameState::GameOverWin ? Outcome::Won : Outcome::Lost;
    endTime = engine::Time::RealNow();
    // Copied now because CastleHP answers from this copy once the level has ended.
    endHP = game && game->CurrentLevel ? game->CurrentLevel->CastleHP() : 0;
    if (onLevelEnd) onLevelEnd(outcome == Outcome::Won);
  }
}

int32_t TurnWatch::CastleHP() const {
  if (outcome == Outcome::Won || outcome == Outcome::Lost) return endHP;
  GameManager* game = Game();
  return game && game->CurrentLevel ? game->CurrentLevel->CastleHP() : 0;
}

double TurnWatch::LevelSeconds() const {
  if (outcome == Outcome::Waiting) return 0;
  return (outcome == Outcome::Playing ? engine::Time::RealNow() : endTime) - startTime;
}

GameManager* TurnWatch::Game() const { return FromScene<GameManager>(engine); }
GridManager* TurnWatch::Grid() const { return FromScene<GridManager>(engine); }
EnemyManager* TurnWatch::Enemies() const { return FromScene<EnemyManager>(engine); }

PlayerInput* TurnWatch::Input() const {
  // Found once per load of the scene: the search walks every object.
  if (PlayerInput* known = input.Get()) return known;
  engine::Scene* scene = engine.Scenes().ActiveScene();
  // A search that finds nothing stores null, so the next call searches again.
  input = scene ? scene->FindObjectOfType<PlayerInput>() : nullptr;
  return input.Get();
}

// Released input alone is not enough, since enemies may still be moving; any missing manager also
// means not settled.
bool TurnWatch::Settled() const {
  GameManager* game = Game();
  PlayerInput* input = Input();
  EnemyManager* enemies = Enemies();
  return game && input && enemies && game->GetGameState() == GameState::Gameplay &&
         input->InputEnabled() && !enemies->AnyEnemyMoving();
}
