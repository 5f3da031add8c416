/*
 * Plays levels with bots in separate processes and turns the outcomes into win-rate tables. Run
 * lays all plays out as one numbered list of jobs; each job calls PlayLevel and sends its Play
 * back as a line of text through Encode. Tally decodes the slice of results that belongs to one
 * level into a Row, and Format prints the rows with the band and verdict from Target and Check.
 * Measure takes the same path for a single level and hands back the bare row. Results must stay in
 * job order, because seed, level and bot are worked out from position alone.
 */
#include "app/bots/BalanceReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "app/bots/BalancePlot.h"
#include "app/bots/TurnWatch.h"
#include "app/scenes/MainScene.h"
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
constexpr int SCREEN_WIDTH = 540, SCREEN_HEIGHT = 960;

// Rounds to the given number of decimals, so 66.666 with 1 gives 66.7; text beyond 31 characters
// is cut.
std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Text as long as the width or longer comes back whole, so a long level name pushes the rest of
// its row to the right instead of losing letters.
std::string Padded(const std::string& text, size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

}  // namespace

const char* BalanceReport::BotName(AutoPlayer::Skill bot) {
  return bot == AutoPlayer::Skill::Skilled ? "skilled" : "greedy";
}

std::string BalanceReport::Encode(const Play& play) {
  // Decode reads the problem with a single getline, so a line break inside it would cut off the
  // rest.
  std::string problem = play.problem;
  std::replace(problem.begin(), problem.end(), '\n', ' ');
  return std::string(play.won     ? "won"
                     : play.stuck ? "stuck"
                                  : "lost") +
         " " + std::to_string(play.turns) + " " + std::to_string(play.castleHP) + " " +
         Fixed(play.seconds, 3) + (problem.empty() ? "" : " " + problem);
}

// Returns false when a field is missing or the first word is not one of Encode's three; play may
// be partly filled by then.
bool BalanceReport::Decode(const std::string& text, Play& play) {
  std::istringstream in(text);
  std::string result;
  if (!(in >> result >> play.turns >> play.castleHP >> play.seconds)) return false;
  if (result != "won" && result != "lost" && result != "stuck") return false;
  play.won = result == "won";
  play.stuck = result == "stuck";
  // Without a problem the stream has already ended and nothing is read. That is still a valid
  // play, and play.problem keeps its old value, so callers pass a fresh Play.
  std::getline(in >> std::ws, play.problem);
  return true;
}

// Changes state of the whole process (log mirror, data path, random seed) and does not put it
// back, so each play needs a process of its own. dataDir is deleted at the end and must hold
// nothing else of value.
BalanceReport::Play BalanceReport::PlayLevel(std::shared_ptr<GameContent> content, int level,
                                             uint32_t seed, AutoPlayer::Skill bot,
                                             const std::string& dataDir) {
  Play play;
  // The game's log stays out of the report; its first complaint comes back with the play.
  engine::Log::SetMirrorToStderr(false);
  // Plain log messages are passed over and only the first of the others is kept. The listener
  // refers to the local play, so it has to be unsubscribed before the function returns.
  const int listener = engine::Log::Subscribe([&play](const engine::LogMessage& m) {
    if (m.type != engine::LogType::Log && play.problem.empty())
      play.problem = std::string("[") + engine::LogTypeName(m.type) + "] " + m.text;
  });

  engine::Files::CreateDirectories(dataDir);
  engine::Paths::SetPersistentDataPath(dataDir);
  PlayerProgress progress;
  progress.Level = level;
  progress.globalLevelDoneCount = level;
  progress.TutorialDone = true;
  progress.FirstTutorialShown = true;
  progress.ModIntroduced = true;
  // Saved after the data path points at this play's folder and before the scene loads, so that the
  // scene starts from this progress.
  PlayerProgressHelper::SavePlayerProgress(progress);
  // Seeded before the engine is built, so random draws made while the scene loads follow the seed
  // too.
  engine::Random::InitState(seed);

  {
    // The inner scope destroys the bot, runner and engine before the listener is dropped and the
    // folder deleted, so messages logged during their shutdown are still caught.
    engine::Engine engine;
    engine.SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    MainScene::Register(engine, content);
    engine.Scenes().LoadSceneNow(MainScene::NAME);
    engine::HeadlessRunner runner(engine);
    TurnWatch watch(engine);
    std::ostringstream lines;
    std::unique_ptr<AutoPlayer> player = AutoPlayer::Bot(runner, watch, 1, lines, bot);
    const double start = engine::Time::RealNow();
    while (player->Step() && engine::Time::RealNow() - start < PLAY_LIMIT_SECONDS)
      runner.RunFrame();
    play.won = watch.LevelOutcome() == TurnWatch::Outcome::Won;
    // Whatever is neither won nor lost counts as stuck, whether the bot stopped stepping or the
    // time limit ended the loop.
    play.stuck = !play.won && watch.LevelOutcome() != TurnWatch::Outcome::Lost;
    play.turns = watch.Turns();
    play.castleHP = watch.CastleHP();
    play.seconds = watch.LevelSeconds();
    // Checks that the saved progress led to the wanted level. A problem logged earlier takes
    // precedence, as a play carries only one.
    if (watch.LevelIndex() != level && play.problem.empty())
      play.problem = "the bot played level " + std::to_string(watch.LevelIndex()) + " instead of " +
                     std::to_string(level);
  }
  engine::Log::Unsubscribe(listener);
  engine::Files::DeleteTree(dataDir);
  return play;
}

// Walks evenly from the first level after the learning ones to the last. With 56 levels the span
// is 50, so index 30 gives t = 25 / 50 = 0.5 and a centre of 88 - 22 * 0.5 = 77.
double BalanceReport::UsualCentre(int index, int levelCount) {
  // Six levels or fewer would give a span of zero or less; the max keeps the division valid.
  const int span = std::max(1, levelCount - 1 - LEARNING_LEVELS);
  // Learning levels lie before the start of the line and would give a negative t; the clamp holds
  // them at the first value.
  const double t = std::clamp(static_cast<double>(index - LEARNING_LEVELS) / span, 0.0, 1.0);
  return USUAL_FIRST + (USUAL_LAST - USUAL_FIRST) * t;
}

// Uses the same position on the curve as UsualCentre: index 30 of 56 levels gives 50 - 12 * 0.5 =
// 44.
double BalanceReport::HardCentre(int index, int levelCount) {
  const int span = std::max(1, levelCount - 1 - LEARNING_LEVELS);
  const double t = std::clamp(static_cast<double>(index - LEARNING_LEVELS) / span, 0.0, 1.0);
  return HARD_FIRST + (HARD_LAST - HARD_FIRST) * t;
}

// The skilled bot is dealt with first, so the learning levels have no special band for it.
std::pair<double, double> BalanceReport::Target(AutoPlayer::Skill bot, const Row& row) {
  if (bot == AutoPlayer::Skill::Skilled) {
    if (!row.hard) return {SKILLED_LOW, 100};
    // The index is zero-based, so a start at level 20 takes effect from index 19. Earlier hard
    // levels keep the lower bound of 70 but have no ceiling.
    if (row.index + 1 >= SKILLED_HARD_FROM) return {SKILLED_HARD_LOW, SKILLED_HARD_HIGH};
    return {SKILLED_HARD_LOW, 100};
  }
  // Decided before the hard flag is looked at, so a hard level among the learning ones still gets
  // 95-100.
  if (row.index < LEARNING_LEVELS) return {LEARNING_LOW, 100};
  const double centre =
      row.hard ? HardCentre(row.index, row.levelCount)
               : UsualCentre(row.index, row.levelCount) + (row.afterHard ? BREATHER_LIFT : 0);
  // A centre of 77 gives 65-89, and a breather at the same place has 83 and gets 71-95. Early
  // breathers would pass 100 (94 + 12 = 106), hence the cap.
  return {std::round(centre - HALF_BAND), std::min(100.0, std::round(centre + HALF_BAND))};
}

// Format recognises these texts when it counts, by the exact word ok and the prefix unclear, so
// the wording must change in both places together.
std::string BalanceReport::Check(AutoPlayer::Skill bot, const Row& row) {
  const auto [low, high] = Target(bot, row);
  const WinRateInterval interval = row.Interval();
  switch (interval.Against(low, high)) {
    case WinRateInterval::Verdict::OnTarget:
      return "ok";
    case WinRateInterval::Verdict::TooHard:
      return "too hard";
    case WinRateInterval::Verdict::TooEasy:
      return "too easy";
    case WinRateInterval::Verdict::Unclear:
      break;
  }
  // Reached only for an unclear verdict; an empty result means no number of further starts can be
  // offered.
  const std::optional<int> more = interval.MoreStartsToSettle(low, high);
  return more ? "unclear (+" + std::to_string(*more) + " starts)" : "unclear (on the edge)";
}

std::string BalanceReport::Format(const Table& table, int runs, uint32_t firstSeed) {
  std::ostringstream out;
  out << "balance: bot " << BotName(table.bot) << ", " << runs << " starts per level (seeds "
      << firstSeed << "-" << firstSeed + static_cast<uint32_t>(runs) - 1 << ")\n";
  out << "index  level          win%  95% interval  turns  hp-on-win  seconds  target   check\n";
  int within = 0, unclear = 0;
  for (const Row& row : table.rows) {
    const auto [low, high] = Target(table.bot, row);
    const WinRateInterval interval = row.Interval();
    const std::string check = Check(table.bot, row);
    if (check == "ok") ++within;
    // Matching the prefix catches both unclear forms, with a number of starts and on the edge.
    if (check.rfind("unclear", 0) == 0) ++unclear;
    const std::string band = low == high ? Fixed(low, 0) : Fixed(low, 0) + "-" + Fixed(high, 0);
    out << Padded(std::to_string(row.index), 5, true) << "  "
        << Padded(row.name + (row.hard ? " *" : ""), 12, false) << " "
        << Padded(Fixed(row.WinPercent(), 1), 6, true) << "  "
        << Padded(Fixed(interval.Low(), 1) + "-" + Fixed(interval.High(), 1), 12, false) << " "
        << Padded(Fixed(row.meanTurns, 1), 6, true) << " "
        << Padded(row.meanHPOnWin ? Fixed(*row.meanHPOnWin, 1) : "-", 10, true) << " "
        << Padded(Fixed(row.meanSeconds, 1), 8, true) << "  " << Padded(band, 7, false) << "  "
        << check << (row.stuck ? " (" + std::to_string(row.stuck) + " stuck)" : "") << "\n";
  }
  out << "levels on target: " << within << " of " << table.rows.size() << ", unclear: " << unclear
      << " (* hard level; on target: the 95 % interval lies in the band)\n";
  // A hard level should be felt: fewer hit points left on a win than on the
  // levels either side of it (those shown).
  int hard = 0, felt = 0;
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const Row& row = table.rows[i];
    // Without a win there is no mean to compare, so such a level enters neither count.
    if (!row.hard || !row.meanHPOnWin) continue;
    ++hard;
    bool lower = true;
    // In the first row i - 1 wraps round to the largest size_t and fails the bounds test, just as
    // i + 1 does in the last row. Neighbours without a win are passed over, equal means do not
    // count as lower, and a hard level with no neighbour to compare counts as felt.
    for (const size_t j : {i - 1, i + 1})
      if (j < table.rows.size() && table.rows[j].meanHPOnWin)
        lower = lower && *row.meanHPOnWin < *table.rows[j].meanHPOnWin;
    felt += lower;
  }
  if (hard)
    out << "hard levels with fewer hit points left than their neighbours: " << felt << " of "
        << hard << "\n";
  return out.str();
}

// Expects `runs` results in seed order. Failed plays are left out of row.runs and so out of the
// rate and the means: 20 results with 1 failed and 12 won make 12 of 19, or 63.2 %.
BalanceReport::Row BalanceReport::Tally(const GameContent& content, int index,
                                        AutoPlayer::Skill bot, uint32_t firstSeed,
                                        const engine::ProcessPool::Result* results, int runs,
                                        std::ostream& err, int& status) {
  const auto& levels = content.Levels->Levels;
  const LevelData& level = *levels[static_cast<size_t>(index)];
  Row row;
  row.index = index;
  row.levelCount = static_cast<int>(levels.size());
  row.name = level.Name();
  row.hard = level.Hard;
  // Looks at the whole curve, so a breather is recognised even when the hard level before it is
  // not among the chosen ones.
  row.afterHard = index > 0 && levels[static_cast<size_t>(index - 1)]->Hard;
  double turns = 0, hp = 0, seconds = 0;
  for (int s = 0; s < runs; ++s) {
    const engine::ProcessPool::Result& r = results[s];
    const uint32_t seed = firstSeed + static_cast<uint32_t>(s);
    Play play;
    // Either the job itself failed or its text is not a play; in both cases the text is printed as
    // the explanation.
    if (!r.ok || !Decode(r.text, play)) {
      err << "tapfort: " << BotName(bot) << " on " << row.name << " with seed " << seed
          << " failed: " << r.text << "\n";
      status = 1;
      continue;
    }
    if (!play.problem.empty())
      err << "balance: " << BotName(bot) << " on " << row.name << " with seed " << seed << ": "
          << play.problem << "\n";
    ++row.runs;
    turns += play.turns;
    seconds += play.seconds;
    // Hit points are summed over wins only, to match the division by row.wins below. A stuck play
    // still counts as a run that was not won.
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
  if (row.wins) row.meanHPOnWin = hp / row.wins;
  return row;
}

// When no temporary folder can be made, row is left untouched. When a play failed, row is still
// filled from the others.
bool BalanceReport::Measure(std::shared_ptr<GameContent> content, int level, AutoPlayer::Skill bot,
                            int runs, uint32_t firstSeed, int processes, Row& row,
                            std::ostream& err) {
  std::string base;
  try {
    base = engine::Files::CreateTemporaryDirectory("tapfort-tune-");
  } catch (const engine::FileError& e) {
    err << "tapfort: no folder for the plays' data: " << e.what() << "\n";
    return false;
  }
  const std::vector<engine::ProcessPool::Result> results =
      engine::ProcessPool::Run(runs, processes, [&](int job) {
        return Encode(PlayLevel(content, level, firstSeed + static_cast<uint32_t>(job), bot,
                                engine::Paths::Join(base, "play-" + std::to_string(job))));
      });
  // The results are already in memory, so a folder that cannot be deleted is reported without
  // failing the measurement.
  try {
    engine::Files::DeleteTree(base);
  } catch (const engine::FileError& e) {
    err << "tapfort: " << e.what() << "\n";
  }
  int status = 0;
  row = Tally(*content, level, bot, firstSeed, results.data(), runs, err, status);
  return status == 0;
}

int BalanceReport::Run(const Options& options, std::shared_ptr<GameContent> content,
                       std::ostream& out, std::ostream& err) {
  const auto& levels = content->Levels->Levels;
  const int count = static_cast<int>(levels.size());
  const int first = options.firstLevel;
  const int last = options.lastLevel < 0 ? count - 1 : options.lastLevel;
  // An empty level list is refused here as well, since a default last level then becomes -1.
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
  auto progress = [&](int finished, int all) {
    // Integer tenths limit the output: of 200 plays, 20 to 39 all give 1 and print one line.
    // Starting lastShown at -1 lets the first call print.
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
        // Seeds vary fastest, then levels, then bots. With 10 runs and 3 levels, job 47 has seed
        // offset 7, level offset 4 % 3 = 1 and bot 47 / 30 = 1.
        const uint32_t seed = options.firstSeed + static_cast<uint32_t>(job % runs);
        const int level = first + (job / runs) % span;
        const AutoPlayer::Skill bot = options.bots[static_cast<size_t>(job / (runs * span))];
        return Encode(PlayLevel(content, level, seed, bot,
                                engine::Paths::Join(base, "play-" + std::to_string(job))));
      },
      progress);
  try {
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
      // The inverse of the job numbering: bot 1 and level offset 1 start at (1 * 3 + 1) * 10 = 40,
      // so their slice is 40 to 49 and holds job 47.
      const size_t at = static_cast<size_t>((b * span + l) * runs);
      table.rows.push_back(Tally(*content, first + l, table.bot, options.firstSeed, &results[at],
                                 runs, err, status));
    }
    out << Format(table, runs, options.firstSeed);
    if (b + 1 < bots) out << "\n";
    tables.push_back(std::move(table));
  }
  out << std::flush;

  // The tables are already printed and flushed, so a failed plot costs only the exit status.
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
