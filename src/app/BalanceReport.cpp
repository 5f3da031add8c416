/*
 * Measures level difficulty by having bots play the levels many times, then turns the outcomes
 * into tables and an optional plot. Run checks the level range, numbers the plays as jobs and
 * hands them to a process pool. In a job PlayLevel runs one whole game and Encode packs its
 * outcome into a line of text, which Run decodes and adds up per level. Jobs and results are tied
 * together by the job number alone, so the arithmetic that splits it and the arithmetic that
 * rebuilds it must change together.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "app/BalancePlot.h"
#include "app/MainScene.h"
#include "app/TurnWatch.h"
#include "core/GameContent.h"
#include "core/LevelData.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessPool.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/storage/FileError.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "platform/time/Time.h"

namespace {

// Longer than any level lasts: a play that gets here is reported stuck.
constexpr double PLAY_LIMIT_SECONDS = 1200;
// Shared by all plays, because the bot aims its taps at screen points and another size could
// change what a tap meets.
constexpr int SCREEN_WIDTH = 540, SCREEN_HEIGHT = 960;

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Text already as wide as the column is returned uncut, so a long level name pushes the rest of
// its line to the right.
std::string Padded(const std::string& text, size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

}  // namespace

const char* BalanceReport::BotName(AutoPlayer::Skill bot) {
  return bot == AutoPlayer::Skill::Skilled ? "skilled" : "greedy";
}

// The fields are separated by spaces, for example "won 12 80 34.500". The problem goes last
// because it may contain spaces itself, and its newlines are replaced to keep the play on one
// line.
std::string BalanceReport::Encode(const Play& play) {
  std::string problem = play.problem;
  std::replace(problem.begin(), problem.end(), '\n', ' ');
  return std::string(play.won     ? "won"
                     : play.stuck ? "stuck"
                                  : "lost") +
         " " + std::to_string(play.turns) + " " + std::to_string(play.castleHP) + " " +
         Fixed(play.seconds, 3) + (problem.empty() ? "" : " " + problem);
}

// Returns false on a missing number or an unknown result word, possibly after changing some
// fields. A line without a problem leaves play.problem as it was, so pass a fresh Play as Run
// does.
bool BalanceReport::Decode(const std::string& text, Play& play) {
  std::istringstream in(text);
  std::string result;
  if (!(in >> result >> play.turns >> play.castleHP >> play.seconds)) return false;
  if (result != "won" && result != "lost" && result != "stuck") return false;
  play.won = result == "won";
  play.stuck = result == "stuck";
  std::getline(in >> std::ws, play.problem);
  return true;
}

// Changes state of the whole process: the log mirror, the data path and the random seed are set
// here and not restored. dataDir is deleted at the end, so it must hold nothing worth keeping.
BalanceReport::Play BalanceReport::PlayLevel(std::shared_ptr<GameContent> content, int level,
                                             uint32_t seed, AutoPlayer::Skill bot,
                                             const std::string& dataDir) {
  Play play;
  // The game's log stays out of the report; its first complaint comes back with the play.
  engine::Log::SetMirrorToStderr(false);
  // The listener writes into the local play, so it has to be unsubscribed before the function
  // returns.
  const int listener = engine::Log::Subscribe([&play](const engine::LogMessage& m) {
    if (m.type != engine::LogType::Log && play.problem.empty())
      play.problem = std::string("[") + engine::LogTypeName(m.type) + "] " + m.text;
  });

  engine::Files::CreateDirectories(dataDir);
  // Has to come before the progress is saved, so that the file lands in this play's folder.
  engine::Paths::SetPersistentDataPath(dataDir);
  PlayerProgress progress;
  // The index is zero-based, so it also equals the number of levels before this one: index 7 is
  // saved with 7 levels done.
  progress.Level = level;
  progress.globalLevelDoneCount = level;
  progress.TutorialDone = true;
  progress.FirstTutorialShown = true;
  progress.ModIntroduced = true;
  PlayerProgressHelper::SavePlayerProgress(progress);
  // Seeded before the engine exists, so that random draws made while the scene loads follow the
  // seed too.
  engine::Random::InitState(seed);

  {
    // The block ends the engine's life before the listener is removed and the folder deleted, so
    // complaints during shutdown are still caught. Inside it, objects are destroyed in reverse
    // order, which keeps the engine, runner and watch alive for the player that refers to them.
    engine::Engine engine;
    engine.SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    MainScene::Register(engine, content);
    engine.Scenes().LoadSceneNow(MainScene::NAME);
    engine::HeadlessRunner runner(engine);
    TurnWatch watch(engine);
    std::ostringstream lines;
    std::unique_ptr<AutoPlayer> player = AutoPlayer::Bot(runner, watch, 1, lines, bot);
    const double start = engine::Time::RealNow();
    // The bot acts between frames, and no further frame runs once Step reports the end.
    while (player->Step() && engine::Time::RealNow() - start < PLAY_LIMIT_SECONDS)
      runner.RunFrame();
    play.won = watch.LevelOutcome() == TurnWatch::Outcome::Won;
    // Whatever is neither won nor lost counts as stuck, which includes a play cut off by the time
    // limit.
    play.stuck = !play.won && watch.LevelOutcome() != TurnWatch::Outcome::Lost;
    play.turns = watch.Turns();
    play.castleHP = watch.CastleHP();
    play.seconds = watch.LevelSeconds();
    if (watch.LevelIndex() != level && play.problem.empty())
      play.problem = "the bot played level " + std::to_string(watch.LevelIndex()) + " instead of " +
                     std::to_string(level);
  }
  engine::Log::Unsubscribe(listener);
  engine::Files::DeleteTree(dataDir);
  return play;
}

// The order of the tests matters: the skilled bot has one band for all levels, and a hard level
// among the first five still has to be won every time.
std::pair<double, double> BalanceReport::Target(AutoPlayer::Skill bot, const Row& row) {
  if (bot == AutoPlayer::Skill::Skilled) return {SKILLED_LOW, 100};
  if (row.index < LEARNING_LEVELS) return {100, 100};
  if (row.hard) return {HARD_LOW, HARD_HIGH};
  return {USUAL_LOW, USUAL_HIGH};
}

std::string BalanceReport::Format(const Table& table, int runs) {
  std::ostringstream out;
  out << "balance: bot " << BotName(table.bot) << ", " << runs << " starts per level (seeds 1-"
      << runs << ")\n";
  out << "index  level          win%  turns  hp-on-win  seconds  target   check\n";
  int within = 0;
  for (const Row& row : table.rows) {
    const auto [low, high] = Target(table.bot, row);
    // With 20 runs a usual level needs at least 13 wins: 13 give 65.0 and "ok", 12 give 60.0 and
    // "too hard".
    const double win = row.WinPercent();
    // Win rates are whole runs out of N: compare with a little slack for the rounding.
    const char* check = win + 1e-9 < low ? "too hard" : win - 1e-9 > high ? "too easy" : "ok";
    if (check[0] == 'o') ++within;
    const std::string band = low == high ? Fixed(low, 0) : Fixed(low, 0) + "-" + Fixed(high, 0);
    out << Padded(std::to_string(row.index), 5, true) << "  "
        << Padded(row.name + (row.hard ? " *" : ""), 12, false) << " "
        << Padded(Fixed(win, 1), 6, true) << " " << Padded(Fixed(row.meanTurns, 1), 6, true) << " "
        << Padded(row.meanHPOnWin ? Fixed(*row.meanHPOnWin, 1) : "-", 10, true) << " "
        << Padded(Fixed(row.meanSeconds, 1), 8, true) << "  " << Padded(band, 7, false) << "  "
        << check << (row.stuck ? " (" + std::to_string(row.stuck) + " stuck)" : "") << "\n";
  }
  out << "levels on target: " << within << " of " << table.rows.size() << " (* hard level)\n";
  return out.str();
}

// Returns 2 for a level range that does not fit, before any play starts, and 1 when the temporary
// folder cannot be made, a play fails or the plot cannot be written.
int BalanceReport::Run(const Options& options, std::shared_ptr<GameContent> content,
                       std::ostream& out, std::ostream& err) {
  const auto& levels = content->Levels->Levels;
  const int count = static_cast<int>(levels.size());
  const int first = options.firstLevel;
  const int last = options.lastLevel < 0 ? count - 1 : options.lastLevel;
  // Content without levels is refused here as well, since last becomes -1 and lies below first.
  if (first < 0 || last >= count || first > last) {
    err << "tapfort: --levels " << first << "-" << last << " is outside the " << count
        << " levels (indices 0-" << count - 1 << ")\n";
    return 2;
  }
  const int span = last - first + 1;
  const int runs = options.runs;
  const int bots = static_cast<int>(options.bots.size());
  const int total = bots * span * runs;
  const int processes = options.processes > 0
                            ? options.processes
                            : std::min(engine::ProcessPool::Cores(), MAX_PROCESSES);

  std::string base;
  try {
    base = engine::Files::CreateTemporaryDirectory("tapfort-balance-");
  } catch (const engine::FileError& e) {
    err << "tapfort: no folder for the plays' data: " << e.what() << "\n";
    return 1;
  }
  err << "balance: " << total << " plays (" << span << " levels x " << runs << " seeds x " << bots
      << (bots == 1 ? " bot" : " bots") << ") in " << processes << " processes\n";
  const auto started = std::chrono::steady_clock::now();
  int lastShown = -1;
  // Prints when a new tenth is reached and at the very end. Starting lastShown at -1 lets the
  // first call through; with 200 plays the next line comes at 20.
  auto progress = [&](int finished, int all) {
    const int tenth = finished * 10 / all;
    if (tenth == lastShown && finished != all) return;
    lastShown = tenth;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    err << "balance: " << finished << "/" << all << " plays done (" << finished * 100 / all
        << " %) after " << Fixed(elapsed, 0) << " s\n"
        << std::flush;
  };
  const std::vector<engine::ProcessPool::Result> results = engine::ProcessPool::Run(
      total, processes,
      [&](int job) {
        // The seed changes fastest, then the level, then the bot. With 20 runs and 10 levels, job
        // 237 is seed 18, the second level and the second bot.
        const int seed = job % runs + 1;
        const int level = first + (job / runs) % span;
        const AutoPlayer::Skill bot = options.bots[static_cast<size_t>(job / (runs * span))];
        return Encode(PlayLevel(content, level, static_cast<uint32_t>(seed), bot,
                                engine::Paths::Join(base, "play-" + std::to_string(job))));
      },
      progress);
  try {
    // Also removes the folders of plays that ended before deleting their own. A failure is
    // reported but leaves the exit status alone.
    engine::Files::DeleteTree(base);
  } catch (const engine::FileError& e) {
    err << "tapfort: " << e.what() << "\n";
  }

  int status = 0;
  std::vector<Table> tables;
  for (int b = 0; b < bots; ++b) {
    Table table;
    table.bot = options.bots[static_cast<size_t>(b)];
    for (int l = 0; l < span; ++l) {
      Row row;
      row.index = first + l;
      row.name = levels[static_cast<size_t>(row.index)]->Name();
      row.hard = levels[static_cast<size_t>(row.index)]->Hard;
      double turns = 0, hp = 0, seconds = 0;
      for (int s = 0; s < runs; ++s) {
        // The inverse of the split made in the job: bot 1, level 1 and s 17 give (1 * 10 + 1) * 20
        // + 17 = 237.
        const int job = (b * span + l) * runs + s;
        const engine::ProcessPool::Result& r = results[static_cast<size_t>(job)];
        Play play;
        // A failed play is left out of the row altogether, so rates and means cover the plays that
        // returned a result.
        if (!r.ok || !Decode(r.text, play)) {
          err << "tapfort: " << BotName(table.bot) << " on " << row.name << " with seed " << s + 1
              << " failed: " << r.text << "\n";
          status = 1;
          continue;
        }
        // A logged problem is passed on for information; the play still counts and the status does
        // not change.
        if (!play.problem.empty())
          err << "balance: " << BotName(table.bot) << " on " << row.name << " with seed " << s + 1
              << ": " << play.problem << "\n";
        ++row.runs;
        turns += play.turns;
        seconds += play.seconds;
        if (play.won) {
          ++row.wins;
          hp += play.castleHP;
        }
        if (play.stuck) ++row.stuck;
      }
      if (row.runs) {
        row.meanTurns = turns / row.runs;
        row.meanSeconds = seconds / row.runs;
      }
      // Divided by the wins, not the runs. Without a win the value stays empty and Format prints
      // "-".
      if (row.wins) row.meanHPOnWin = hp / row.wins;
      table.rows.push_back(row);
    }
    out << Format(table, runs);
    if (b + 1 < bots) out << "\n";
    tables.push_back(std::move(table));
  }
  out << std::flush;

  // The tables are already printed and flushed by now, so a plot that cannot be written costs only
  // the picture and the exit status.
  if (options.plot) {
    if (BalancePlot::Write(*options.plot, tables))
      err << "balance: plot written to " << *options.plot << "\n";
    else {
      err << "tapfort: cannot write the plot to " << *options.plot << "\n";
      status = 1;
    }
  }
  return status;
}
