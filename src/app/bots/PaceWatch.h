#pragma once
// Times the turns of a running game from outside, on the bus, for the pace
// bench and its tests: for every turn, how long after the tap the first enemy
// falls (or loses its helmet) and how long until input opens again; for every
// level, how long from its start to the first open input; for every board the
// player is given, whether a modifier stands on it. Times are the engine's
// simulated real time, sampled once per frame by AfterFrame.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Object.h"
#include "types/EnemyType.h"

class TurnWatch;
class Enemy;
template <class C>
class ListenerSet;

class PaceWatch {
 public:
  struct Turn {
    std::optional<double> firstHit;   // seconds from the tap; none when nothing fell
    std::optional<double> inputOpen;  // seconds from the tap; none when the level ended
    int32_t cluster = 0;              // cells of the tapped cluster
    int32_t combo = 0;                // OnCombo's count
    int32_t vikings = 0;
  };
  struct RunIn {
    std::string level;  // the level's name ("Level_60")
    double seconds = 0;
  };

  // Takes the watch's onInputReleased (and gives it back when destroyed).
  explicit PaceWatch(TurnWatch& watch);
  ~PaceWatch();
  PaceWatch(const PaceWatch&) = delete;
  PaceWatch& operator=(const PaceWatch&) = delete;

  // Call after every frame the game runs.
  void AfterFrame();

  const std::vector<Turn>& Turns() const { return turns; }
  // Seconds from each level's Gameplay to its first open input (a resumed
  // level, open from the start, has none).
  const std::vector<RunIn>& RunIns() const { return runIns; }
  // The boards handed to the player (input open in Gameplay), and how many of
  // them had a fire, lightning or ice enemy on the grid.
  int BoardStates() const { return boardStates; }
  int BoardsWithModifier() const { return boardsWithModifier; }

 private:
  static const ListenerSet<PaceWatch> LISTENERS;

  void OnTap(Enemy* tapped);
  bool OnCombo(int32_t combo, int32_t vikings);
  void OnInputOpen();
  // Whether an enemy that stood on the grid at the tap is gone, or a viking
  // among them lost its helmet.
  bool AnyHit() const;

  TurnWatch& watch;
  std::vector<Turn> turns;
  std::vector<RunIn> runIns;
  int boardStates = 0;
  int boardsWithModifier = 0;
  // The turn being timed: its tap's time and the grid's enemies then.
  bool timing = false;
  double tapAt = 0;
  std::vector<std::pair<engine::Weak<Enemy>, EnemyType>> onGrid;
  int turnsSeen = 0;
  bool levelOpened = false;
};
