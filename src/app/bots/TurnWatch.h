#pragma once
// Watches the running game from outside, on the bus, for the play tools (the
// bot, the scripted taps, the board dump): the taps that started a turn, the
// input lock, and the start and end of each level. It lives for the whole run
// and follows the game scene across reloads.
#include <cstdint>
#include <functional>
#include <string>

#include "input/PlayerInput.h"
#include "platform/core/Engine.h"
#include "types/GameState.h"

class GameManager;
class GridManager;
class EnemyManager;
class Level;
class Enemy;
template <class C>
class ListenerSet;

class TurnWatch {
 public:
  enum class Outcome { Waiting, Playing, Won, Lost };

  explicit TurnWatch(engine::Engine& engine);
  ~TurnWatch();
  TurnWatch(const TurnWatch&) = delete;
  TurnWatch& operator=(const TurnWatch&) = delete;

  // Taps that started a turn in the level being played.
  int Turns() const { return turns; }
  bool InputLocked() const { return locked; }
  Outcome LevelOutcome() const { return outcome; }
  // Zero-based Progress.Level and the level's name when Gameplay began.
  int32_t LevelIndex() const { return levelIndex; }
  const std::string& LevelName() const { return levelName; }
  // Castle hit points when the level ended (or now, while it runs).
  int32_t CastleHP() const;
  // Simulated seconds from Gameplay to the end (or to now, while it runs).
  double LevelSeconds() const;

  // Called when input goes from locked to enabled during Gameplay, and once
  // when the level is won or lost.
  std::function<void()> onInputReleased;
  std::function<void(bool won)> onLevelEnd;

  // The game scene's parts, or nullptr while no game scene is loaded.
  GameManager* Game() const;
  GridManager* Grid() const;
  EnemyManager* Enemies() const;
  PlayerInput* Input() const;

  // Input is read, the level is in Gameplay and every enemy stands still:
  // the moment a player would tap.
  bool Settled() const;

 private:
  // Its bus listeners, added by the constructor and removed by the destructor.
  static const ListenerSet<TurnWatch> LISTENERS;

  void OnTapBegins(Enemy*) { inTap = true; }
  void OnTapEnds(Enemy*) { inTap = false; }
  void OnStateChanged(GameState next, GameState previous);
  void OnLockInput(bool lockedNow);

  engine::Engine& engine;
  int turns = 0;
  bool locked = false;
  bool inTap = false;
  Outcome outcome = Outcome::Waiting;
  int32_t levelIndex = 0;
  std::string levelName;
  double startTime = 0;
  double endTime = 0;
  int32_t endHP = 0;
  mutable engine::Weak<PlayerInput> input;
};
