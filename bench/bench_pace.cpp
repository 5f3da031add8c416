// How a campaign feels to a casual player, measured in simulated time: the
// greedy bot plays the campaign from a fresh progress record (the tutorials
// included, each lost level tried again) on seeds 1 … N, and PaceWatch times
// every turn and level. It prints
// - the first hit after a tap and the time to the next open input, median and
//   maximum over all turns (a turn that ends the level has no next input),
//   and over the plain taps alone (three enemies, nothing set off);
// - each level's run-in: its start to its first open input, and the levels
//   whose run-in is slowest (each at its slowest over the seeds);
// - how often the combo banner shows (a combo of MinComboToShow or more) and
//   how often each tier of combo (ComboTier) comes, of all turns;
// - how many of the boards handed to the player hold a fire, lightning or ice
//   enemy.
// The last line sums it up. Usage: bench_pace [--seeds N] [--content-dir DIR]
// (default 8 seeds on the game's own content).
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/bots/AutoPlayer.h"
#include "app/bots/PaceWatch.h"
#include "app/bots/TurnWatch.h"
#include "app/scenes/MainScene.h"
#include "core/ComboTier.h"
#include "core/ContentLoader.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/storage/Paths.h"

namespace {

// Plays after which a seed's campaign stops even if it is not through.
constexpr int MAX_PLAYS = 150;

struct Figures {
  std::vector<double> firstHits, inputOpens, runIns;
  std::map<std::string, double> slowestRunIn;  // by level
  // The same for the plain taps: three enemies, nothing set off.
  std::vector<double> plainFirstHits, plainInputOpens;
  std::vector<int32_t> combos;
  int boardStates = 0, boardsWithModifier = 0, plays = 0, levelsWon = 0;
};

void PlayCampaign(const std::shared_ptr<GameContent>& content, uint32_t seed, Figures& figures) {
  std::string folder = (std::filesystem::temp_directory_path() / "tapfort-pace-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return;
  engine::Paths::SetPersistentDataPath(folder);
  engine::Random::InitState(seed);
  const int levelCount = static_cast<int>(content->Levels->Levels.size());
  {
    engine::Engine engine;
    engine::HeadlessRunner runner(engine);
    TurnWatch watch(engine);
    PaceWatch pace(watch);
    engine.SetScreenSize(540, 960);
    MainScene::Register(engine, content);
    engine.Scenes().LoadSceneNow(MainScene::NAME);
    std::ostringstream lines;
    auto bot = AutoPlayer::Bot(runner, watch, MAX_PLAYS, lines);
    while (bot->Step()) {
      runner.RunFrame();
      pace.AfterFrame();
      GameManager* game = watch.Game();
      if (game && game->Progress.Level >= levelCount) break;
    }
    for (const PaceWatch::Turn& turn : pace.Turns()) {
      if (turn.firstHit) figures.firstHits.push_back(*turn.firstHit);
      if (turn.inputOpen) figures.inputOpens.push_back(*turn.inputOpen);
      figures.combos.push_back(turn.combo);
      if (turn.cluster == 3 && turn.combo == 3 && turn.vikings == 0) {
        if (turn.firstHit) figures.plainFirstHits.push_back(*turn.firstHit);
        if (turn.inputOpen) figures.plainInputOpens.push_back(*turn.inputOpen);
      }
    }
    for (const PaceWatch::RunIn& runIn : pace.RunIns()) {
      figures.runIns.push_back(runIn.seconds);
      double& slowest = figures.slowestRunIn[runIn.level];
      slowest = std::max(slowest, runIn.seconds);
    }
    figures.boardStates += pace.BoardStates();
    figures.boardsWithModifier += pace.BoardsWithModifier();
    figures.plays += bot->LevelsPlayed();
    if (GameManager* game = watch.Game()) figures.levelsWon += game->Progress.Level;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Max(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

double Share(const std::vector<int32_t>& combos, int32_t atLeast) {
  if (combos.empty()) return 0;
  const auto n =
      std::count_if(combos.begin(), combos.end(), [atLeast](int32_t c) { return c >= atLeast; });
  return 100.0 * static_cast<double>(n) / static_cast<double>(combos.size());
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 8;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seeds") == 0 && i + 1 < argc) {
      seeds = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--content-dir") == 0 && i + 1 < argc) {
      engine::Paths::SetResourcesPath(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: bench_pace [--seeds N] [--content-dir DIR]\n");
      return 2;
    }
  }
  if (seeds < 1) {
    std::fprintf(stderr, "bench_pace: --seeds wants 1 or more\n");
    return 2;
  }
  engine::Log::SetMirrorToStderr(false);
  ContentLoader loader = ContentLoader::FromFolder(engine::Paths::ResourcesPath());
  if (!loader.Ok()) {
    std::fprintf(stderr, "bench_pace: the content in %s has problems\n",
                 engine::Paths::ResourcesPath().c_str());
    return 2;
  }
  const std::shared_ptr<GameContent> content = loader.Content();
  const GameplayConfiguration& gameplay = *content->Gameplay;

  Figures figures;
  for (int seed = 1; seed <= seeds; ++seed)
    PlayCampaign(content, static_cast<uint32_t>(seed), figures);

  std::printf("greedy campaigns on seeds 1-%d: %d plays, %d levels won, %zu turns\n", seeds,
              figures.plays, figures.levelsWon, figures.combos.size());
  std::printf("first hit after a tap: median %.3f s, max %.3f s (%zu turns)\n",
              Median(figures.firstHits), Max(figures.firstHits), figures.firstHits.size());
  std::printf("tap to next open input: median %.3f s, max %.3f s (%zu turns)\n",
              Median(figures.inputOpens), Max(figures.inputOpens), figures.inputOpens.size());
  std::printf(
      "plain three-enemy taps: first hit median %.3f s, max %.3f s; open input median "
      "%.3f s, max %.3f s (%zu turns)\n",
      Median(figures.plainFirstHits), Max(figures.plainFirstHits), Median(figures.plainInputOpens),
      Max(figures.plainInputOpens), figures.plainInputOpens.size());
  std::printf("level start to first open input: median %.3f s, max %.3f s (%zu levels)\n",
              Median(figures.runIns), Max(figures.runIns), figures.runIns.size());
  std::vector<std::pair<double, std::string>> slow;
  for (const auto& [level, seconds] : figures.slowestRunIn) slow.emplace_back(seconds, level);
  std::sort(slow.begin(), slow.end(), std::greater<>());
  std::printf("slowest run-ins:");
  for (size_t i = 0; i < slow.size() && i < 12; ++i)
    std::printf(" %s %.3f", slow[i].second.c_str(), slow[i].first);
  std::printf("\n");
  std::printf("combo of at least N, %% of turns:");
  for (int32_t n = 2; n <= 20; ++n) std::printf(" %d:%.1f", n, Share(figures.combos, n));
  std::printf("\n");
  std::printf("banner (combo >= %d): %.1f %% of turns\n", gameplay.MinComboToShow,
              Share(figures.combos, gameplay.MinComboToShow));
  int tiers[ComboTier::MEGA + 1] = {};
  for (int32_t combo : figures.combos) ++tiers[ComboTier::For(combo, gameplay).level];
  std::printf("tiers, %% of turns:");
  for (int level = ComboTier::COMBO; level <= ComboTier::MEGA; ++level)
    std::printf(" %s %.1f", ComboTier::Of(level).title,
                figures.combos.empty() ? 0.0 : 100.0 * tiers[level] / figures.combos.size());
  std::printf(" (from %d, %d, %d)\n", gameplay.MinComboToShow, gameplay.MinComboForGreat,
              gameplay.MinComboForMega);
  const double modifierShare =
      figures.boardStates ? 100.0 * figures.boardsWithModifier / figures.boardStates : 0;
  std::printf("boards with a modifier standing: %d of %d (%.1f %%)\n", figures.boardsWithModifier,
              figures.boardStates, modifierShare);
  std::printf(
      "pace: first hit %.3f/%.3f s, input open %.3f/%.3f s, run-in %.3f/%.3f s (median/max); "
      "banner %.1f %%, top tier %.1f %% of turns; modifier on %.1f %% of boards\n",
      Median(figures.firstHits), Max(figures.firstHits), Median(figures.inputOpens),
      Max(figures.inputOpens), Median(figures.runIns), Max(figures.runIns),
      Share(figures.combos, gameplay.MinComboToShow),
      figures.combos.empty() ? 0.0 : 100.0 * tiers[ComboTier::MEGA] / figures.combos.size(),
      modifierShare);
  return 0;
}
