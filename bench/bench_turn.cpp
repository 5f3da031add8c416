// The cost of the headless game on the largest level of the content:
// - its busiest frame: the frame of the first wave with the most enemies on
//   the move, against the 8.33 ms of a 120 Hz frame (the goal is 2 %);
// - a whole level played by the bot: simulated seconds per wall-clock second.
// - what sound adds to that frame: the same frames with the mix rendered on
//   the game's own thread (a recording; a sound device mixes on a thread of
//   its own, so this is the most it can cost).
// The last line prints the busiest frame's share of the frame budget.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/bots/AutoPlayer.h"
#include "app/bots/TurnWatch.h"
#include "app/scenes/MainScene.h"
#include "core/ContentLoader.h"
#include "core/LevelData.h"
#include "core/LevelsConfiguration.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/storage/Paths.h"
#include "platform/time/Time.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FRAME_BUDGET_MS = 1000.0 / 120.0;

std::shared_ptr<GameContent> g_content;
std::shared_ptr<GameContent> g_silentContent;  // the same without any sound
int g_level = 0;
std::string g_levelName;
std::string g_dataDir;

// The level of the content with the most cells.
void PickLargestLevel() {
  const auto& levels = g_content->Levels->Levels;
  int best = -1;
  for (size_t i = 0; i < levels.size(); ++i) {
    const engine::Vec2Int size = levels[i]->Decorations.GridSize();
    if (size.x * size.y > best) {
      best = size.x * size.y;
      g_level = static_cast<int>(i);
      g_levelName = levels[i]->Name();
    }
  }
}

// One start of the game scene on the largest level, past the tutorials.
struct Game {
  // `sound`: 0 no sound at all (no clips), 1 the game's sounds without an
  // output (a sound device mixes on its own thread), 2 the mix rendered here.
  Game(uint32_t seed, int sound) {
    engine::Random::InitState(seed);
    PlayerProgress progress;
    progress.Level = g_level;
    progress.TutorialDone = true;
    progress.FirstTutorialShown = true;
    progress.ModIntroduced = true;
    PlayerProgressHelper::SavePlayerProgress(progress);
    engine.SetScreenSize(540, 960);
    if (sound == 2) engine::Audio::Current().OpenRecording(g_dataDir + "/bench.wav");
    MainScene::Register(engine, sound == 0 ? g_silentContent : g_content);
    engine.Scenes().LoadSceneNow(MainScene::NAME);
  }
  int Moving() {
    int n = 0;
    for (Enemy* e : watch.Enemies()->AllEnemies()) n += e->IsMoving;
    return n;
  }
  engine::Engine engine;
  engine::HeadlessRunner runner{engine};
  TurnWatch watch{engine};
};

double g_busiestMs = 0;
int g_busiestMoving = 0, g_enemies = 0;

// Each iteration plays the first wave frame by frame and times the frame that
// ends with the most enemies moving.
void BM_BusiestWaveFrame(benchmark::State& state) {
  uint32_t seed = 1;
  double totalMs = 0;
  for (auto _ : state) {
    Game game(seed++, 1);
    game.runner.RunFrames(2);  // the start-level routine: the wave begins
    double busiest = 0;
    int most = -1;
    for (int frame = 0; frame < 60 * 60 && !game.watch.Settled(); ++frame) {
      const Clock::time_point start = Clock::now();
      game.runner.RunFrame();
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      const int moving = game.Moving();
      if (moving > most || (moving == most && seconds > busiest)) {
        most = moving;
        busiest = seconds;
      }
    }
    state.SetIterationTime(busiest);
    totalMs += busiest * 1e3;
    g_busiestMoving = most;
    g_enemies = static_cast<int>(game.watch.Enemies()->AllEnemies().size());
  }
  g_busiestMs = totalMs / static_cast<double>(state.iterations());
  state.counters["moving"] = g_busiestMoving;
  state.counters["enemies"] = g_enemies;
}
BENCHMARK(BM_BusiestWaveFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

double g_soundBusiestShare = 0, g_soundWaveShare = 0, g_mixBusiestShare = 0, g_mixWaveShare = 0;

// The first wave's frames, timed one by one, and how many enemies moved in each.
struct WaveTimes {
  std::vector<double> seconds;
  std::vector<int> moving;
};
WaveTimes PlayWave(uint32_t seed, int sound) {
  Game game(seed, sound);
  game.runner.RunFrames(2);
  WaveTimes t;
  for (int frame = 0; frame < 60 * 60 && !game.watch.Settled(); ++frame) {
    const Clock::time_point start = Clock::now();
    game.runner.RunFrame();
    t.seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    t.moving.push_back(game.Moving());
  }
  return t;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Each iteration plays one seed's first wave three times: without any sound,
// with the game's sounds (no output: a device mixes on its own thread) and with
// the mix rendered on this thread; the same frames each time, since sound
// draws nothing from the game's random source.
void BM_SoundOnTheBusiestFrame(benchmark::State& state) {
  uint32_t seed = 1;
  std::vector<double> busy[3], wave[3];
  for (auto _ : state) {
    WaveTimes runs[3];
    for (int sound = 0; sound < 3; ++sound) runs[sound] = PlayWave(seed, sound);
    ++seed;
    if (runs[0].moving != runs[1].moving || runs[0].moving != runs[2].moving ||
        runs[0].seconds.empty()) {
      state.SkipWithError("the wave differs with sound on");
      return;
    }
    const size_t busiest = static_cast<size_t>(
        std::max_element(runs[0].moving.begin(), runs[0].moving.end()) - runs[0].moving.begin());
    for (int sound = 0; sound < 3; ++sound) {
      busy[sound].push_back(runs[sound].seconds[busiest]);
      double total = 0;
      for (double x : runs[sound].seconds) total += x;
      wave[sound].push_back(total);
    }
    state.SetIterationTime(runs[1].seconds[busiest]);
  }
  g_soundBusiestShare = Median(busy[1]) / Median(busy[0]) - 1;
  g_soundWaveShare = Median(wave[1]) / Median(wave[0]) - 1;
  g_mixBusiestShare = Median(busy[2]) / Median(busy[0]) - 1;
  g_mixWaveShare = Median(wave[2]) / Median(wave[0]) - 1;
  state.counters["busiest+%"] = 100 * g_soundBusiestShare;
  state.counters["mixed busiest+%"] = 100 * g_mixBusiestShare;
}
BENCHMARK(BM_SoundOnTheBusiestFrame)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMicrosecond);

double g_simPerWall = 0;

// The bot plays the whole level; simulated time over wall-clock time.
void BM_AutoplayLevel(benchmark::State& state) {
  uint32_t seed = 1;
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    Game game(seed++, 1);
    std::ostringstream report;
    auto bot = AutoPlayer::Bot(game.runner, game.watch, 1, report);
    const Clock::time_point start = Clock::now();
    while (bot->Step()) game.runner.RunFrame();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    wall += seconds;
    simulated += engine::Time::RealNow();
  }
  g_simPerWall = wall > 0 ? simulated / wall : 0;
  state.counters["sim s per wall s"] = g_simPerWall;
}
BENCHMARK(BM_AutoplayLevel)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetMirrorToStderr(false);
  ContentLoader loader = ContentLoader::FromFolder(engine::Paths::ResourcesPath());
  if (!loader.Ok()) {
    std::fprintf(stderr, "bench_turn: the content in %s has problems\n",
                 engine::Paths::ResourcesPath().c_str());
    return 2;
  }
  g_content = loader.Content();
  g_silentContent = std::make_shared<GameContent>(*g_content);
  g_silentContent->Audio = std::make_shared<AudioConfiguration>();
  PickLargestLevel();
  std::string pattern = (std::filesystem::temp_directory_path() / "tapfort-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 2;
  g_dataDir = pattern;
  engine::Paths::SetPersistentDataPath(g_dataDir);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::error_code ignored;
  std::filesystem::remove_all(g_dataDir, ignored);
  std::printf("autoplay of %s: %.0f simulated s per wall-clock s\n", g_levelName.c_str(),
              g_simPerWall);
  std::printf(
      "sound on a device adds %.2f %% to the busiest wave frame's game thread, %.2f %% to the "
      "whole "
      "wave; mixed on the game's thread (a recording) %.2f %% and %.2f %% (medians of 30 seeds)\n",
      100.0 * g_soundBusiestShare, 100.0 * g_soundWaveShare, 100.0 * g_mixBusiestShare,
      100.0 * g_mixWaveShare);
  std::printf(
      "busiest wave frame of %s (%d of %d enemies moving): %.3f ms = %.2f %% of an 8.33 ms frame "
      "(goal 2 %%)\n",
      g_levelName.c_str(), g_busiestMoving, g_enemies, g_busiestMs,
      100.0 * g_busiestMs / FRAME_BUDGET_MS);
  return 0;
}
