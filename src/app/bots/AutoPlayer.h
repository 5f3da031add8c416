#pragma once
// Plays the game headless through the real tap path: it projects an enemy to
// the screen with the main camera and presses and releases there through the
// headless backend, so the tap goes through the input actions, the ray cast
// and OnTap like a player's.
//
// Two ways to choose the taps:
// - the bot (--autoplay N) plays N levels: whenever the board has settled it
//   taps an enemy of the largest tappable cluster (ties broken by the shared
//   random source) as a casual player does, or, as the skilled bot, the tap
//   whose two-deep look-ahead scores best (LookAhead), tries the next
//   candidate when a tap starts no turn, and
//   reports the level as stuck when none is left. After each level it presses
//   the popup's level button through the interface's event system, as a
//   player would (a stuck level has no popup: the scene is reloaded), and
//   prints
//     level <I> <LevelName> <won|lost|stuck> turns <T> hp <CastleHP> time <S>
// - a script (--taps) taps the enemies on the given cells in turn; a refused
//   tap moves on to the next entry one frame later, and the run ends once the
//   turn of the last entry has settled (or the level has ended).
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace engine {
class HeadlessRunner;
}
class TurnWatch;
class GameManager;
class GridManager;
class GridNode;
class Enemy;

class AutoPlayer {
 public:
  // How the bot chooses among the taps the grid accepts.
  enum class Skill { Greedy, Skilled };

  // Simulated seconds between a level's end and the reload of the scene.
  static constexpr double RELOAD_DELAY = 1.0;
  // Simulated seconds after a press of the level button without a new level
  // before the bot presses again.
  static constexpr double BUTTON_RETRY = 1.0;
  // Simulated seconds without a turn after which a level counts as stuck.
  static constexpr double STUCK_AFTER = 120.0;
  // Simulated seconds a settled board may offer no tap before the level
  // counts as stuck. The input can be released while a turn still runs
  // (one queue's part of a wave ends after the tap), showing the board
  // before its re-pack; the turn's own end follows within a second.
  static constexpr double DEAD_BOARD_SECONDS = 2.0;

  static std::unique_ptr<AutoPlayer> Bot(engine::HeadlessRunner& runner, TurnWatch& watch,
                                         int levels, std::ostream& out,
                                         Skill skill = Skill::Greedy);
  static std::unique_ptr<AutoPlayer> Script(engine::HeadlessRunner& runner, TurnWatch& watch,
                                            std::vector<engine::Vec2Int> cells);

  // This frame's part, between two frames of the runner; false once the run is over.
  bool Step();
  bool Done() const { return phase == Phase::Done; }
  int LevelsPlayed() const { return levelsPlayed; }

  // A screen point whose tap ray, as the game casts it, meets `enemy`; none
  // when no point of it can be reached.
  static std::optional<engine::Vec2> AimAt(const Enemy& enemy, int layerMask);
  // The grid enemies a tap can reach whose tap the grid accepts, largest
  // cluster first; equal clusters in random order.
  static std::vector<GridNode*> Candidates(GridManager& grid, int layerMask);
  // The same taps, best first by the skilled bot's look-ahead on a copy of the
  // board; empty while no level is being played.
  std::vector<GridNode*> SkilledCandidates(GridManager& grid, int layerMask) const;

 private:
  enum class Mode { Bot, Script };
  enum class Phase { Playing, Ending, Reloading, Done };
  AutoPlayer(Mode mode, engine::HeadlessRunner& runner, TurnWatch& watch);

  bool StepBot();
  bool StepScript();
  // Taps the enemy of a node; true when a turn started.
  bool TapNode(GridNode* node);
  void Report(const char* result);
  void EndLevel(const char* result);
  // Taps the level button of the game-over popup; false when there is none.
  bool PressLevelButton();
  int LayerMask() const;

  Mode mode;
  Skill skill = Skill::Greedy;
  engine::HeadlessRunner& runner;
  TurnWatch& watch;
  std::ostream* out = nullptr;
  Phase phase = Phase::Reloading;
  int levels = 0;
  int levelsPlayed = 0;
  double endedAt = 0;
  double pressedAt = 0;
  // The level whose popup button was pressed, until the next one starts.
  engine::Weak<GameManager> pressedGame;
  double lastProgress = 0;
  // The bot's remaining candidates of the current settled board.
  std::optional<std::vector<GridNode*>> pending;
  // Since when the settled board has offered no tap (simulated seconds), or
  // below zero.
  double emptySince = -1;
  std::vector<engine::Vec2Int> cells;
  size_t next = 0;
};
