// The windowed game's speed, under a real window (run it as it is: without a
// display it starts itself again under xvfb-run):
// - the frame at the busiest moment of the largest level, 540 x 960: a full
//   7 x 10 grid, three ten-deep queues, and the volley, the falling enemies
//   and their puffs of the biggest cluster's tap; one frame is the game's
//   update plus the render until the GPU is done, as a share of 16.7 ms
//   (goal: at most 0.25);
// - the time from the process's start to its first presented frame, from the
//   game's own report of it, as a share of 100 ms (goal: at most 1).
// Both shares are printed on the last line.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "app/AutoPlayer.h"
#include "app/MainScene.h"
#include "app/TurnWatch.h"
#include "core/ContentLoader.h"
#include "core/GameContent.h"
#include "core/MessengerInternal.h"
#include "grid/GridManager.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlWindow.h"
#include "platform/input/Input.h"
#include "platform/render/DrawQueue.h"
#include "platform/render/RenderWorld.h"
#include "platform/storage/Paths.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kFirstFrameGoalMs = 100.0;
constexpr const char* kChildFlag = "TAPFORT_BENCH_UNDER_XVFB";

std::string SelfPath() {
  char self[4096] = {0};
  return readlink("/proc/self/exe", self, sizeof self - 1) > 0 ? std::string(self) : std::string();
}

// The largest level in a hidden window, played up to `frames` frames after
// the tap on its biggest cluster.
class Battlefield {
 public:
  bool Open(std::string& error) {
    engine::Log::SetMirrorToStderr(false);
    MessengerInternal::ResetForTesting();
    data = std::filesystem::temp_directory_path() / ("tapfort-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    engine::Paths::SetPersistentDataPath(data.string());
    engine::Random::InitState(17);
    ContentLoader loader = ContentLoader::FromFolder(engine::Paths::ResourcesPath());
    if (!loader.Ok()) {
      error = "the content does not load";
      return false;
    }
    content = loader.Content();
    // The largest grid of the level list, with the tallest formation.
    int largest = 0;
    for (size_t i = 0; i < content->Levels->Levels.size(); ++i) {
      const auto& l = *content->Levels->Levels[i];
      const auto& best = *content->Levels->Levels[static_cast<size_t>(largest)];
      const int area = l.Decorations.GridSize().x * l.Decorations.GridSize().y;
      const int bestArea = best.Decorations.GridSize().x * best.Decorations.GridSize().y;
      if (area > bestArea || (area == bestArea && l.StartHeight > best.StartHeight))
        largest = static_cast<int>(i);
    }
    levelName = content->Levels->Levels[static_cast<size_t>(largest)]->Name();
    PlayerProgress progress;
    progress.Level = largest;
    progress.TutorialDone = progress.FirstTutorialShown = progress.ModIntroduced = true;
    PlayerProgressHelper::SavePlayerProgress(progress);

    game = std::make_unique<engine::Engine>();
    game->SetScreenSize(kWidth, kHeight);
    engine::GlWindow::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.visible = false;
    o.resizable = false;
    if (!window.Open(o, &error) || !renderer.Init(&error)) return false;
    window.Attach(*game);
    MainScene::Register(*game, content);
    watch = std::make_unique<TurnWatch>(*game);
    game->Scenes().LoadSceneNow(MainScene::NAME);
    return true;
  }
  ~Battlefield() {
    watch.reset();
    if (game) game->Scenes().UnloadAll();
    window.Close();
    game.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }

  // Until the board settles, then the tap on the biggest cluster.
  bool Tap() {
    for (int i = 0; i < 60 * 60 && !watch->Settled(); ++i) game->Tick(1.0 / 60.0);
    if (!watch->Settled()) return false;
    auto candidates = AutoPlayer::Candidates(*watch->Grid(), 1 << 3);
    if (candidates.empty()) return false;
    auto point = AutoPlayer::AimAt(*candidates.front()->Enemy, 1 << 3);
    if (!point) return false;
    engine::Input::FeedPointerDown(*point);
    game->Tick(1.0 / 60.0);
    engine::Input::FeedPointerUp(*point);
    game->Tick(1.0 / 60.0);
    return true;
  }
  // What there is to draw now: meshes and particles.
  size_t Load() {
    engine::DrawQueue queue;
    queue.Build(game->Service<engine::RenderWorld>());
    return queue.InstanceCount() + queue.Sprites().size() + queue.AdditiveSprites().size();
  }
  void Advance(int frames) {
    for (int i = 0; i < frames; ++i) game->Tick(1.0 / 60.0);
  }
  // One frame as the window shows it, the GPU finished.
  void Frame(double dt) {
    window.PollEvents();
    game->Tick(dt);
    renderer.RenderEngine(*game, window.FramebufferSize(), engine::Vec2(window.WindowSize()));
    window.SwapBuffers();
    glFinish();
  }

  std::string levelName;

 private:
  std::filesystem::path data;
  std::shared_ptr<GameContent> content;
  std::unique_ptr<engine::Engine> game;
  engine::GlWindow window;
  engine::GlRenderer renderer;
  std::unique_ptr<TurnWatch> watch;
};

double firstFrameMs = -1;

// The frame after the tap with the most to draw, found on a first run.
int BusiestFrame(std::string& error, std::string& level, size_t& load) {
  Battlefield scan;
  if (!scan.Open(error) || !scan.Tap()) {
    if (error.empty()) error = "the largest level gave no tap";
    return -1;
  }
  level = scan.levelName;
  int best = 0;
  load = 0;
  for (int frame = 0; frame < 150; ++frame) {
    const size_t now = scan.Load();
    if (now > load) load = now, best = frame;
    scan.Advance(1);
  }
  return best;
}

void BM_BusiestFrame(benchmark::State& state) {
  std::string error, level;
  size_t load = 0;
  const int frame = BusiestFrame(error, level, load);
  Battlefield field;
  if (frame < 0 || !field.Open(error) || !field.Tap()) {
    state.SkipWithError(error.empty() ? "no battlefield" : error.c_str());
    return;
  }
  field.Advance(frame);
  field.Frame(1.0 / 60.0);  // warm: meshes uploaded, atlas built
  // The moment held still: the frame's whole update runs, its clock does not move on.
  for (auto _ : state) field.Frame(0.0);
  state.counters["drawn"] = static_cast<double>(load);
  state.counters["frame_after_tap"] = frame;
  state.SetLabel(level);
}
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The game's own report: "First frame shown N ms after the process started".
double FirstFrameOnce(const std::string& program) {
  const std::string data =
      (std::filesystem::temp_directory_path() / ("tapfort-first-" + std::to_string(getpid())))
          .string();
  const std::string command = "'" + program + "' --data-dir '" + data + "' --frames 1 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  double ms = -1;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    const char* at = std::strstr(line, "First frame shown ");
    if (at) std::sscanf(at, "First frame shown %lf ms", &ms);
  }
  pclose(pipe);
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  return ms;
}

void BM_FirstFrame(benchmark::State& state) {
  const std::string program =
      (std::filesystem::path(SelfPath()).parent_path() / "tapfort").string();
  if (!std::filesystem::exists(program)) {
    state.SkipWithError("no tapfort program beside the benchmark");
    return;
  }
  std::vector<double> samples;
  for (auto _ : state) {
    const double ms = FirstFrameOnce(program);
    if (ms < 0) {
      state.SkipWithError("the game did not report its first frame");
      return;
    }
    samples.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  std::sort(samples.begin(), samples.end());
  firstFrameMs = samples[samples.size() / 2];
  state.counters["median_ms"] = firstFrameMs;
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay() && !std::getenv(kChildFlag)) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
      std::printf("no display and no xvfb-run: nothing measured\n");
      return 0;
    }
    std::string command = std::string(kChildFlag) +
                          "=1 xvfb-run -a -s \"-screen 0 1280x1024x24\" '" + SelfPath() + "'";
    for (int i = 1; i < argc; ++i) command += std::string(" '") + argv[i] + "'";
    const int status = std::system(command.c_str());
    return status == 0 ? 0 : 1;
  }
  return BenchReport::RunAll(argc, argv, [](const BenchReport& report) {
    const double busiestFrameMs = report.RealSeconds("BM_BusiestFrame/min_time:2.000") * 1000.0;
    std::printf(
        "busiest frame of the largest level, 540x960 = %.3f of 16.7 ms (goal <= 0.25); "
        "first frame after start = %.3f of 100 ms (goal <= 1)\n",
        busiestFrameMs / kBudgetMs, firstFrameMs / kFirstFrameGoalMs);
    return report.failed ? 1 : 0;
  });
}
