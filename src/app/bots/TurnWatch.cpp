/*
 * Counts turns and follows each level's outcome from bus messages, and looks up the scene's
 * managers when asked. A tap message raises inTap, a first lock arriving while it is up counts as
 * a turn, and the unlock that follows is passed on through onInputReleased. The outcome goes from
 * Waiting to Playing to Won or Lost, and PreGameplay sets it back, so the times and hit points
 * depend on the messages coming in that order.
 */
#include "app/bots/TurnWatch.h"

#include <exception>

#include "core/GameManager.h"
#include "core/LevelData.h"
#include "core/ListenerSet.h"
#include "enemies/EnemyManager.h"
#include "grid/GridManager.h"
#include "input/PlayerInput.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace {
template <class T>
T* FromScene(engine::Engine& engine) {
  // Gives null at the first missing link (no active scene, no container, no T in it), so callers
  // must test the result.
  engine::Scene* scene = engine.Scenes().ActiveScene();
  engine::Container* container = scene ? scene->GetContainer() : nullptr;
  return container && container->Has<T>() ? container->Resolve<T>() : nullptr;
}
}  // namespace

// A tap starts a turn when the grid locks input while the tap is being told:
// the watch hears the tap before and after every game listener.
constinit const ListenerSet<TurnWatch> TurnWatch::LISTENERS{
    Listen<Message::OnTap, &TurnWatch::OnTapBegins>(ListenerPriority::OBSERVER_FIRST),
    Listen<Message::OnTap, &TurnWatch::OnTapEnds>(ListenerPriority::OBSERVER_LAST),
    Listen<Message::LockInput, &TurnWatch::OnLockInput>(ListenerPriority::OBSERVER_LAST),
    Listen<Message::PostGameStateChange, &TurnWatch::OnStateChanged>(
        ListenerPriority::OBSERVER_LAST),
};

TurnWatch::TurnWatch(engine::Engine& e) : engine(e) { LISTENERS.AddAll(this); }

TurnWatch::~TurnWatch() {
  // A bus already cleared (between tests) has nothing left to remove.
  try {
    LISTENERS.RemoveAll(this);
  } catch (const std::exception&) {
  }
}

void TurnWatch::OnLockInput(bool lockedNow) {
  // A repeated lock finds locked already true, so two locks in a row within one tap make one turn.
  // A lock outside a tap is recorded but not counted.
  if (lockedNow) {
    if (inTap && !locked) ++turns;
    locked = true;
    return;
  }
  const bool wasLocked = locked;
  // Cleared before the callback, so code run from onInputReleased sees InputLocked() false.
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
    // Leaving Waiting here means a later return to Gameplay in the same load keeps the first
    // startTime and level name.
    outcome = Outcome::Playing;
    startTime = engine::Time::RealNow();
    levelIndex = game ? game->Progress.Level : 0;
    levelName = game && game->CurrentLevelData ? game->CurrentLevelData->Name() : std::string();
  } else if ((next == GameState::GameOverWin || next == GameState::GameOverLose) &&
             outcome == Outcome::Playing) {
    // Outcome, endTime and endHP are all set before onLevelEnd runs, so a callback asking
    // LevelSeconds() or CastleHP() gets the final values.
    outcome = next == GameState::GameOverWin ? Outcome::Won : Outcome::Lost;
    endTime = engine::Time::RealNow();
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
  // A level begun at 12.0 and ended at 72.5 gives 60.5, however late it is asked.
  return (outcome == Outcome::Playing ? engine::Time::RealNow() : endTime) - startTime;
}

GameManager* TurnWatch::Game() const { return FromScene<GameManager>(engine); }
GridManager* TurnWatch::Grid() const { return FromScene<GridManager>(engine); }
EnemyManager* TurnWatch::Enemies() const { return FromScene<EnemyManager>(engine); }

PlayerInput* TurnWatch::Input() const {
  // Found once per load of the scene: the search walks every object.
  if (PlayerInput* known = input.Get()) return known;
  engine::Scene* scene = engine.Scenes().ActiveScene();
  input = scene ? scene->FindObjectOfType<PlayerInput>() : nullptr;
  return input.Get();
}

bool TurnWatch::Settled() const {
  GameManager* game = Game();
  PlayerInput* input = Input();
  EnemyManager* enemies = Enemies();
  return game && input && enemies && game->GetGameState() == GameState::Gameplay &&
         input->InputEnabled() && !enemies->AnyEnemyMoving();
}
