#pragma once
// The designers' balance report (--balance N): every chosen level is started
// directly N times, on seeds 1 … N (or the seeds of --seeds A-B), with the
// level's tutorials done, and the chosen bot plays each start to its end. One
// row per level gives the first-try win rate with its 95 % interval, the mean
// turns, the castle's mean hit points left on a win and the mean simulated
// seconds, with the level's target band and how the interval stands against
// it; a plot of the curve can be written as a PNG.
//
// Each play runs in a process of its own on a data folder of its own
// (engine::ProcessPool), so the plays share nothing, any number of them can
// run side by side, and the same N gives the same table on any machine.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bots/AutoPlayer.h"
#include "app/bots/WinRateInterval.h"
#include "platform/core/ProcessPool.h"

class GameContent;
class LevelData;

class BalanceReport {
 public:
  // The curve's design, as bands of the first-try win rate in per cent. The
  // first levels teach and are all but always won. After them the greedy
  // bot's (a casual player's) rates follow a sawtooth on a falling trend: the
  // usual levels' band is centred on a line from USUAL_FIRST at the first
  // level after the learning ones to USUAL_LAST at the last level, the level
  // after a hard one (a breather) sits BREATHER_LIFT above it, and the hard
  // levels' band is centred on a line from HARD_FIRST to HARD_LAST; each band
  // reaches HALF_BAND either side of its centre. The skilled bot wins at least
  // SKILLED_LOW of the usual levels and feels the hard ones: from level
  // SKILLED_HARD_FROM (one-based) on, they fall in SKILLED_HARD_LOW-HIGH.
  static constexpr int LEARNING_LEVELS = 5;
  static constexpr double LEARNING_LOW = 95;
  static constexpr double USUAL_FIRST = 88, USUAL_LAST = 66, BREATHER_LIFT = 6;
  static constexpr double HARD_FIRST = 50, HARD_LAST = 38;
  static constexpr double HALF_BAND = 12;
  static constexpr double SKILLED_LOW = 90;
  static constexpr int SKILLED_HARD_FROM = 20;
  static constexpr double SKILLED_HARD_LOW = 70, SKILLED_HARD_HIGH = 90;
  // Processes side by side unless told otherwise; the machine is shared.
  static constexpr int MAX_PROCESSES = 8;

  struct Options {
    int runs = 0;  // N: seeds firstSeed … firstSeed + N - 1
    uint32_t firstSeed = 1;
    int firstLevel = 0;  // zero-based, inclusive
    int lastLevel = -1;  // zero-based, inclusive; -1 for the last level
    std::vector<AutoPlayer::Skill> bots{AutoPlayer::Skill::Greedy};
    std::optional<std::string> plot;  // PNG file
    int processes = 0;                // 0: the machine's cores, at most MAX_PROCESSES
  };

  // One start of one level played to its end.
  struct Play {
    bool won = false;
    bool stuck = false;  // the bot found no tap, or no turn for a long time
    int32_t turns = 0;
    int32_t castleHP = 0;
    double seconds = 0;
    std::string problem;  // the first warning, error or exception the game logged
  };

  struct Row {
    int index = 0;
    int levelCount = 0;  // of the whole curve, which places the trend lines
    std::string name;
    bool hard = false;
    bool afterHard = false;  // a breather
    int runs = 0;
    int wins = 0;
    int stuck = 0;
    double meanTurns = 0;
    std::optional<double> meanHPOnWin;  // none without a win
    double meanSeconds = 0;
    double WinPercent() const { return runs ? 100.0 * wins / runs : 0; }
    WinRateInterval Interval() const { return WinRateInterval(wins, runs); }
  };

  struct Table {
    AutoPlayer::Skill bot = AutoPlayer::Skill::Greedy;
    std::vector<Row> rows;
  };

  // Plays, prints a table per bot to `out` and writes the plot; progress and
  // problems go to `err`. Returns the program's exit status (0, or 1 when a
  // play failed or the plot could not be written).
  static int Run(const Options& options, std::shared_ptr<GameContent> content, std::ostream& out,
                 std::ostream& err);

  // One play in this process: a fresh engine whose progress file, in `dataDir`,
  // starts the level with index `level` after its tutorials.
  static Play PlayLevel(std::shared_ptr<GameContent> content, int level, uint32_t seed,
                        AutoPlayer::Skill bot, const std::string& dataDir);

  // Plays the level with index `level` `runs` times, on seeds firstSeed …,
  // in `processes` processes side by side, into its row. Problems go to `err`;
  // false when a play failed.
  static bool Measure(std::shared_ptr<GameContent> content, int level, AutoPlayer::Skill bot,
                      int runs, uint32_t firstSeed, int processes, Row& row, std::ostream& err);

  // The band a level's win rate should fall in, for the bot (the curve's
  // design above; `row` gives the level's place and kind).
  static std::pair<double, double> Target(AutoPlayer::Skill bot, const Row& row);
  // The bands' centres for the greedy bot: the usual levels' trend and the
  // hard levels' line at a level's place.
  static double UsualCentre(int index, int levelCount);
  static double HardCentre(int index, int levelCount);
  // The check column: "ok", "too hard", "too easy", or "unclear (+K starts)".
  static std::string Check(AutoPlayer::Skill bot, const Row& row);
  static std::string Format(const Table& table, int runs, uint32_t firstSeed);
  static const char* BotName(AutoPlayer::Skill bot);

  // The row of the level with index `index` from its plays' results (`runs`
  // of them, seed by seed); a failed play is reported to `err` and sets
  // `status` to 1.
  static Row Tally(const GameContent& content, int index, AutoPlayer::Skill bot, uint32_t firstSeed,
                   const engine::ProcessPool::Result* results, int runs, std::ostream& err,
                   int& status);

  // A play as one line of text, and back (for the processes' results).
  static std::string Encode(const Play& play);
  static bool Decode(const std::string& text, Play& play);
};
