// The windowed game against the floor, measured side by side in one run (run
// it as it is: without a display it starts itself again under xvfb-run).
//
// The floor is a bare window: a window and context like the game's, at the
// same pixels, that clears a target and draws one triangle into it. It is
// measured twice: with a target of the same samples per pixel as the game's
// frame in that run (so that the game's choice of anti-aliasing cannot move
// that ratio), and with a 4x anti-aliased target (the floor as it was before
// the game chose its anti-aliasing by pixel ratio).
// - BM_Frames/1 and /3: at pixel ratio 1 (540 x 960 pixels) and 3 (1620 x
//   2880 pixels for the same 540 x 960 points), the bare frames and the
//   busiest frame, turn about, each until the GPU is done; the busiest is the
//   moment after the tap on the biggest cluster of the largest level with
//   the most to draw (a full grid, ten-deep queues, the volley, the falling
//   enemies and their puffs), the game's update included;
// - BM_Idle: a settled board of the largest level at 60 frames a second as
//   the window loop runs it (frames at rest left out), the same board with
//   every frame drawn (as before frames at rest were left out), and the bare
//   window at 60 frames a second, turn about, half a second each a round: the
//   process's processor time (the driver's raster threads included). The
//   rounds before the idle hint shows (the board as the player left it) and
//   those while its hand pulses (it moves every frame, so every frame is
//   drawn) are told apart;
// - BM_Start: the bare window (bench_bare_window, a program that links GLFW
//   and GL alone) and the game as programs of their own, turn about: the
//   time from the process's start to its first presented frame (the game's
//   is its launch frame, in its background colour) and to the game's own
//   first frame, and the peak resident memory of each (and of the game run
//   headless);
// - BM_FrameParts: the busiest frame at ratio 1 with one part of it left out
//   at a time (opaque meshes, blob shadows, see-through meshes and particles,
//   the overlay, every pixel, everything), against the bare frame, as a table;
// - BM_LevelFigures: what the GPU is asked to draw in the busiest frame of
//   the tutorial level, of a mid level and of the largest level (draw calls,
//   triangles, instances), which says more than the CPU time on a noisy box.
// The last line holds the ratios: the busiest frame against the bare frame of
// the same samples and against the bare 4x frame, at ratio 1 and 3; the idle
// game's processor time against the bare window's; first
// frame / bare first frame and the game's first frame / bare first frame,
// resident memory above the bare window's, headless memory, and the busiest
// frame's draw calls and triangles.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchReport.h"
#include "app/bots/AutoPlayer.h"
#include "app/bots/TurnWatch.h"
#include "app/scenes/MainScene.h"
#include "core/ContentLoader.h"
#include "core/GameContent.h"
#include "core/MessengerInternal.h"
#include "floor/BareScene.h"
#include "grid/GridManager.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/desktop/GlWindow.h"
#include "platform/gl/GlRenderer.h"
#include "platform/input/Input.h"
#include "platform/render/DrawQueue.h"
#include "platform/render/RenderWorld.h"
#include "platform/storage/Paths.h"
#include "ui/IdleHint.h"

namespace {

constexpr const char* kChildFlag = "TAPFORT_BENCH_UNDER_XVFB";

std::string SelfPath() {
  char self[4096] = {0};
  return readlink("/proc/self/exe", self, sizeof self - 1) > 0 ? std::string(self) : std::string();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// This thread's processor time: with the software driver rasterizing on the
// calling thread (LP_NUM_THREADS=0) it holds the frame's whole work and
// hardly moves with the machine's load.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// A hidden window of the game's 540 x 960 points at `ratio` pixels a point
// (on this desktop a window's pixels are its points: the window is made that
// many pixels large, and the game is told its screen is 540 x 960 points).
engine::GlWindow::Options HiddenWindow(int ratio) {
  engine::GlWindow::Options o;
  o.width = kFloorWidth * ratio;
  o.height = kFloorHeight * ratio;
  o.visible = false;
  o.resizable = false;
  return o;
}

// A level in a hidden window, played up to the tap on its biggest cluster.
class Battlefield {
 public:
  enum class Which { Tutorial, Mid, Largest };

  bool Open(Which which, std::string& error, int pixelRatio = 1) {
    ratio = pixelRatio;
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
    const auto& levels = content->Levels->Levels;
    int index = 0;
    if (which != Which::Tutorial) {
      // The largest grid of the level list, with the tallest formation.
      for (size_t i = 0; i < levels.size(); ++i) {
        const auto& l = *levels[i];
        const auto& best = *levels[static_cast<size_t>(index)];
        const int area = l.Decorations.GridSize().x * l.Decorations.GridSize().y;
        const int bestArea = best.Decorations.GridSize().x * best.Decorations.GridSize().y;
        if (area > bestArea || (area == bestArea && l.StartHeight > best.StartHeight))
          index = static_cast<int>(i);
      }
    }
    if (which == Which::Mid) {
      // Half way through the list, or the level before when that is the largest.
      const int largest = index;
      index = static_cast<int>(levels.size() / 2);
      if (index == largest) index = std::max(1, index - 1);
    }
    levelName = levels[static_cast<size_t>(index)]->Name();
    PlayerProgress progress;  // the tutorial: a new player's progress
    if (which != Which::Tutorial) {
      progress.Level = index;
      progress.TutorialDone = progress.FirstTutorialShown = progress.ModIntroduced = true;
    }
    PlayerProgressHelper::SavePlayerProgress(progress);

    game = std::make_unique<engine::Engine>();
    if (!window.Open(HiddenWindow(ratio), &error) || !renderer.Init(&error)) return false;
    game->SetScreenSize(kFloorWidth, kFloorHeight);
    game->Screen().dpiScale = static_cast<float>(ratio);
    MainScene::Register(*game, content);
    watch = std::make_unique<TurnWatch>(*game);
    game->Scenes().LoadSceneNow(MainScene::NAME);
    return true;
  }
  ~Battlefield() {
    watch.reset();
    if (game) game->Scenes().UnloadAll();
    window.MakeCurrent();  // the GPU objects go with their own context
    renderer.Release();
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
  // Until the board settles and waits for a tap, and a second more.
  bool Settle() {
    for (int i = 0; i < 60 * 60 && !watch->Settled(); ++i) game->Tick(1.0 / 60.0);
    Advance(60);
    return watch->Settled();
  }
  // One frame as the window loop makes it: a frame at rest is neither drawn
  // nor shown. Whether it was drawn.
  bool LoopFrame(double dt) {
    window.PollEvents();
    game->Tick(dt);
    const bool drawn = renderer.RenderEngine(*game, window.FramebufferSize(),
                                             engine::Vec2(kFloorWidth, kFloorHeight));
    if (drawn) window.SwapBuffers();
    return drawn;
  }
  void SetSkipFramesAtRest(bool skip) { renderer.SetSkipFramesAtRest(skip); }
  // Whether the idle hint's hand is up (it pulses, moving every frame).
  bool HintShown() const {
    const IdleHint* hint = game->Scenes().ActiveScene()->FindObjectOfType<IdleHint>();
    return hint && hint->HintShown();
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
  // Which of the next 150 frames has the most to draw (the field plays on past it).
  int AdvanceToBusiest() {
    int best = 0;
    size_t most = 0;
    std::vector<size_t> loads;
    for (int frame = 0; frame < 150; ++frame) {
      loads.push_back(Load());
      Advance(1);
    }
    for (size_t i = 0; i < loads.size(); ++i)
      if (loads[i] > most) most = loads[i], best = static_cast<int>(i);
    return best;
  }
  // One frame as the window shows it, the GPU finished.
  void Frame(double dt) {
    window.PollEvents();
    game->Tick(dt);
    renderer.RenderEngine(*game, window.FramebufferSize(), engine::Vec2(kFloorWidth, kFloorHeight));
    window.SwapBuffers();
    glFinish();
  }
  const engine::GlRenderer::Stats& Stats() const { return renderer.LastStats(); }
  void SetPasses(unsigned passes) { renderer.SetPasses(passes); }
  void MakeCurrent() { window.MakeCurrent(); }
  // The last frame as a picture.
  void Shot(const std::string& path) { renderer.ReadPixels().WritePng(path); }

  std::string levelName;
  int bytesSentInPlay = 0;
  int ratio = 1;

 private:
  std::filesystem::path data;
  std::shared_ptr<GameContent> content;
  std::unique_ptr<engine::Engine> game;
  engine::GlWindow window;
  engine::GlRenderer renderer;
  std::unique_ptr<TurnWatch> watch;
};

// A level's busiest frame: found on a first run, reached on a second one
// with the same seed, rendered there. Null with the reason when the level
// gives no tap.
std::unique_ptr<Battlefield> AtBusiestFrame(Battlefield::Which which, std::string& error,
                                            int& frame, int ratio = 1) {
  {
    Battlefield scan;
    if (!scan.Open(which, error) || !scan.Tap()) {
      if (error.empty()) error = "the level gave no tap";
      return nullptr;
    }
    frame = scan.AdvanceToBusiest();
  }
  auto field = std::make_unique<Battlefield>();
  if (!field->Open(which, error, ratio) || !field->Tap()) {
    if (error.empty()) error = "the level gave no tap";
    return nullptr;
  }
  field->Advance(frame);
  field->Frame(1.0 / 60.0);  // warm: meshes uploaded, atlas built
  // What a frame in play sends; the moment held still sends only its particles.
  field->bytesSentInPlay = field->Stats().uploadedBytes;
  field->Frame(0.0);
  return field;
}

// A program run to its end: what it printed, and its peak resident memory.
struct ChildRun {
  bool ok = false;
  std::string output;
  double peakMB = 0;
};

ChildRun RunChild(const std::vector<std::string>& args) {
  ChildRun run;
  int out[2];
  if (pipe(out) != 0) return run;
  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0)
    run.output.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return run;
}

// "<what> N ms" in a program's output, N as a number; < 0 if absent. The game
// and the bare window say "First frame shown N ms" of the first frame they
// present; the game says "First game frame shown N ms" of its own first frame.
double ShownMs(const std::string& output, const std::string& what) {
  const char* at = std::strstr(output.c_str(), what.c_str());
  double ms = -1;
  if (at) std::sscanf(at + what.size(), "%lf ms", &ms);
  return ms;
}
double FirstFrameMs(const std::string& output) { return ShownMs(output, "First frame shown "); }
double FirstGameFrameMs(const std::string& output) {
  return ShownMs(output, "First game frame shown ");
}

struct StartFigures {
  double bareFirstMs = -1, gameFirstMs = -1, gameSceneMs = -1;
  double bareMB = 0, gameMB = 0, headlessMB = 0;
} start;

// First, while this process is small: a child's peak resident memory counts
// the pages it was forked with until it execs.
void BM_Start(benchmark::State& state) {
  const std::string self = SelfPath();
  const std::filesystem::path here = std::filesystem::path(self).parent_path();
  const std::string program = (here / "tapfort").string();
  const std::string bareWindow = (here / "bench_bare_window").string();
  if (!std::filesystem::exists(program) || !std::filesystem::exists(bareWindow)) {
    state.SkipWithError("no tapfort and bench_bare_window programs beside the benchmark");
    return;
  }
  const std::string data =
      (std::filesystem::temp_directory_path() / ("tapfort-start-" + std::to_string(getpid())))
          .string();
  const std::string frames = std::to_string(kStartFrames);
  std::vector<double> bareMs, gameMs, sceneMs, bareMB, gameMB, headlessMB;
  for (auto _ : state) {
    // Turn about, so that a busy moment on the machine falls on both alike.
    const ChildRun bare = RunChild({bareWindow});
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    const ChildRun game = RunChild({program, "--data-dir", data, "--frames", frames});
    std::filesystem::remove_all(data, ignored);
    const ChildRun headless =
        RunChild({program, "--headless", "--data-dir", data, "--frames", frames});
    std::filesystem::remove_all(data, ignored);
    const double bareFirst = FirstFrameMs(bare.output), gameFirst = FirstFrameMs(game.output);
    const double gameScene = FirstGameFrameMs(game.output);
    if (!bare.ok || !game.ok || !headless.ok || bareFirst < 0 || gameFirst < 0 || gameScene < 0) {
      const std::string why = !bare.ok || bareFirst < 0 ? "the bare window: " + bare.output
                              : !headless.ok            ? "the headless game: " + headless.output
                                                        : "the game: " + game.output;
      state.SkipWithError(why.substr(0, 300).c_str());
      return;
    }
    bareMs.push_back(bareFirst);
    gameMs.push_back(gameFirst);
    sceneMs.push_back(gameScene);
    bareMB.push_back(bare.peakMB);
    gameMB.push_back(game.peakMB);
    headlessMB.push_back(headless.peakMB);
    state.SetIterationTime(gameFirst / 1000.0);
  }
  start = {Median(bareMs), Median(gameMs), Median(sceneMs),
           Median(bareMB), Median(gameMB), Median(headlessMB)};
  state.counters["bare_first_ms"] = start.bareFirstMs;
  state.counters["game_first_ms"] = start.gameFirstMs;
  state.counters["game_scene_ms"] = start.gameSceneMs;
  state.counters["bare_MB"] = start.bareMB;
  state.counters["game_MB"] = start.gameMB;
  state.counters["headless_MB"] = start.headlessMB;
}
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The bare frames and the busiest frame turn about in two windows of the
// same pixels, so that whatever else the machine does falls on all alike.
struct TurnAbout {
  std::unique_ptr<Battlefield> field;
  engine::GlWindow bareWindow;
  BareScene bareSame, bare4x;  // the game frame's samples per pixel; 4x
  int frame = 0;               // the busiest, after the tap
  int rounds = 0;

  // False with the reason when the level or the bare window cannot be had.
  bool Open(std::string& error, int ratio = 1) {
    field = AtBusiestFrame(Battlefield::Which::Largest, error, frame, ratio);
    if (!field || !bareWindow.Open(HiddenWindow(ratio), &error)) return false;
    const engine::Vec2Int size = bareWindow.FramebufferSize();
    return bareSame.Init(size.x, size.y, error, field->Stats().samples) &&
           bare4x.Init(size.x, size.y, error, 4);
  }
  // The bare frames, then the busiest, each until the GPU is done: their
  // wall and this thread's processor times in ms.
  struct Times {
    double bareMs, bareCpuMs, bare4xMs, busiestMs, busiestCpuMs;
  };
  Times Round() {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
      return std::chrono::duration<double, std::milli>(b - a).count();
    };
    bareWindow.MakeCurrent();
    auto bareFrame = [this](BareScene& scene) {
      bareWindow.PollEvents();
      scene.Draw();
      bareWindow.SwapBuffers();
      glFinish();
    };
    // The bare frame first after the switch of context pays for it: the two
    // take that place in turn.
    const bool sameFirst = (rounds++ % 2) == 0;
    double bare4xMs = 0;
    auto timed4x = [&] {
      const auto start = Clock::now();
      bareFrame(bare4x);
      bare4xMs = ms(start, Clock::now());
    };
    if (!sameFirst) timed4x();
    const double c0 = ThreadCpuMs();
    const auto t0 = Clock::now();
    bareFrame(bareSame);
    const auto t1 = Clock::now();
    const double c1 = ThreadCpuMs();
    if (sameFirst) timed4x();
    field->MakeCurrent();
    const double c2 = ThreadCpuMs();
    const auto t2 = Clock::now();
    // The moment held still: the frame's whole update runs, its clock does not move on.
    field->Frame(0.0);
    const auto t3 = Clock::now();
    const double c3 = ThreadCpuMs();
    return {ms(t0, t1), c1 - c0, bare4xMs, ms(t2, t3), c3 - c2};
  }
  ~TurnAbout() { bareWindow.MakeCurrent(); }  // the bare scenes go first, in their own context
};

// Per pixel ratio (1 and 3), each the median of its frames.
struct FrameFigures {
  double bareMs = 0, bare4xMs = 0, busiestMs = 0;
  int samples = 0;
  double SameSamples() const { return bareMs > 0 ? busiestMs / bareMs : 0.0; }
  double Against4x() const { return bare4xMs > 0 ? busiestMs / bare4xMs : 0.0; }
};
FrameFigures frames[4];

void BM_Frames(benchmark::State& state) {
  const int ratio = static_cast<int>(state.range(0));
  TurnAbout turns;
  std::string error;
  if (!turns.Open(error, ratio)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<double> bareMs, bare4xMs, busiestMs, bareCpuMs, busiestCpuMs;
  for (auto _ : state) {
    const TurnAbout::Times t = turns.Round();
    bareMs.push_back(t.bareMs);
    bare4xMs.push_back(t.bare4xMs);
    busiestMs.push_back(t.busiestMs);
    bareCpuMs.push_back(t.bareCpuMs);
    busiestCpuMs.push_back(t.busiestCpuMs);
    state.SetIterationTime(t.busiestMs * 1e-3);
  }
  FrameFigures& f = frames[ratio];
  f = {Median(bareMs), Median(bare4xMs), Median(busiestMs), turns.field->Stats().samples};
  state.counters["bare_ms"] = f.bareMs;
  state.counters["bare4x_ms"] = f.bare4xMs;
  state.counters["busiest_ms"] = f.busiestMs;
  state.counters["samples"] = f.samples;
  state.counters["bare_cpu_ms"] = Median(bareCpuMs);
  state.counters["busiest_cpu_ms"] = Median(busiestCpuMs);
  state.counters["draw_calls"] = turns.field->Stats().drawCalls;
  state.counters["triangles"] = turns.field->Stats().triangles;
  state.counters["frame_after_tap"] = turns.frame;
  state.SetLabel(turns.field->levelName);
}
BENCHMARK(BM_Frames)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// Where the busiest frame's time goes: the frame with one part left out at a
// time, each turn about with the bare frame like BM_Frames, as a table.
void BM_FrameParts(benchmark::State& state) {
  using engine::GlRenderer;
  struct Row {
    const char* what;
    unsigned passes;
  };
  const Row rows[] = {
      {"everything", GlRenderer::kAllPasses},
      {"without the opaque meshes", GlRenderer::kAllPasses & ~GlRenderer::kOpaque},
      {"without the blob shadows", GlRenderer::kAllPasses & ~GlRenderer::kBlobs},
      {"without see-through meshes, particles", GlRenderer::kAllPasses & ~GlRenderer::kBlended},
      {"without the overlay", GlRenderer::kAllPasses & ~GlRenderer::kOverlay},
      {"no pixel filled (corners only)", GlRenderer::kAllPasses & ~GlRenderer::kFill},
      {"nothing drawn (update, clear, show)", 0},
  };
  TurnAbout turns;
  std::string error;
  if (!turns.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::string table = "the busiest frame, part by part (" + turns.field->levelName + "):\n";
  for (auto _ : state) {
    for (const Row& row : rows) {
      turns.field->MakeCurrent();
      turns.field->SetPasses(row.passes);
      std::vector<double> bareMs, frameMs;
      constexpr int kSettle = 20, kMeasured = 200;
      for (int i = 0; i < kSettle + kMeasured; ++i) {
        const TurnAbout::Times t = turns.Round();
        if (i < kSettle) continue;  // the first frames of a new mix settle the driver
        bareMs.push_back(t.bareMs);
        frameMs.push_back(t.busiestMs);
      }
      char line[160];
      std::snprintf(line, sizeof line, "  %-40s %6.2f ms = %5.2f x the bare frame\n", row.what,
                    Median(frameMs), Median(frameMs) / std::max(1e-9, Median(bareMs)));
      table += line;
    }
  }
  turns.field->MakeCurrent();
  turns.field->SetPasses(GlRenderer::kAllPasses);
  std::printf("%s", table.c_str());
}
BENCHMARK(BM_FrameParts)->Unit(benchmark::kMillisecond)->Iterations(1);

engine::GlRenderer::Stats busiest;

// The GPU's work per level: a table of its own, and the largest level's on the last line.
void BM_LevelFigures(benchmark::State& state) {
  struct Row {
    const char* what;
    Battlefield::Which which;
  };
  const Row rows[] = {{"tutorial", Battlefield::Which::Tutorial},
                      {"mid level", Battlefield::Which::Mid},
                      {"largest level", Battlefield::Which::Largest}};
  std::string table;
  for (auto _ : state) {
    table.clear();
    for (const Row& row : rows) {
      std::string error;
      int frame = 0;
      auto field = AtBusiestFrame(row.which, error, frame);
      if (!field) {
        state.SkipWithError((std::string(row.what) + ": " + error).c_str());
        return;
      }
      const auto& s = field->Stats();
      if (const char* dir = std::getenv("TAPFORT_BENCH_SHOTS"))
        field->Shot(std::string(dir) + "/bench_" + field->levelName + ".png");
      char line[360];
      std::snprintf(line, sizeof line,
                    "%-14s %-10s frame %3d after the tap: %3d draw calls, %7d triangles, "
                    "%4d instances, %3d blobs, %3d sprites, %3d UI quads over %6d pixels, "
                    "%6d bytes sent (%d held still), %d programs\n",
                    row.what, field->levelName.c_str(), frame, s.drawCalls, s.triangles,
                    s.instances, s.blobs, s.sprites, s.overlayQuads, s.overlayPixels,
                    field->bytesSentInPlay, s.uploadedBytes, s.programs);
      table += line;
      if (row.which == Battlefield::Which::Largest) busiest = s;
    }
  }
  std::printf("%s", table.c_str());
}
BENCHMARK(BM_LevelFigures)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole process's processor time, the driver's raster threads included.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// `frame` at 60 frames a second for `seconds`, paced as the window loop
// paces them: the processor time it took, in ms.
template <class Frame>
double CpuAt60(double seconds, Frame&& frame) {
  using Clock = std::chrono::steady_clock;
  const auto step =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  const double c0 = ProcessCpuMs();
  auto next = Clock::now();
  const auto end =
      next + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (next < end) {
    frame();
    next += step;
    std::this_thread::sleep_until(next);
  }
  return ProcessCpuMs() - c0;
}

struct IdleFigures {
  // Before the idle hint shows; and while it does (0 when it never showed).
  double bareMs = 0, gameMs = 0, drawAllMs = 0, drawnShare = 0;
  double hintBareMs = 0, hintGameMs = 0, hintDrawnShare = 0;
  int rounds = 0, hintRounds = 0;
} idle;

void BM_Idle(benchmark::State& state) {
  Battlefield field;
  std::string error;
  if (!field.Open(Battlefield::Which::Largest, error) || !field.Settle()) {
    state.SkipWithError(error.empty() ? "the board does not settle" : error.c_str());
    return;
  }
  engine::GlWindow bareWindow;
  BareScene bare;
  if (!bareWindow.Open(HiddenWindow(1), &error) ||
      !bare.Init(bareWindow.FramebufferSize().x, bareWindow.FramebufferSize().y, error, 4)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Per round, before the hint and while it shows.
  struct Rounds {
    std::vector<double> bareMs, gameMs, drawAllMs;
    int frames = 0, drawn = 0;
    double DrawnShare() const { return frames ? static_cast<double>(drawn) / frames : 0.0; }
  } settled, hinted;
  constexpr double kSeconds = 0.5;
  for (auto _ : state) {
    const double bareMs = CpuAt60(kSeconds, [&] {
      bareWindow.MakeCurrent();
      bareWindow.PollEvents();
      bare.Draw();
      bareWindow.SwapBuffers();
    });
    field.MakeCurrent();
    field.SetSkipFramesAtRest(true);
    const bool hintBefore = field.HintShown();
    int frames = 0, drawn = 0;
    const double gameMs = CpuAt60(kSeconds, [&] {
      ++frames;
      drawn += field.LoopFrame(1.0 / 60.0) ? 1 : 0;
    });
    const bool hintAfter = field.HintShown();
    field.SetSkipFramesAtRest(false);
    const double drawAllMs = CpuAt60(kSeconds, [&] { field.LoopFrame(1.0 / 60.0); });
    // A round in which the hint came up is neither.
    if (hintBefore == hintAfter) {
      Rounds& r = hintAfter ? hinted : settled;
      r.bareMs.push_back(bareMs / kSeconds);
      r.gameMs.push_back(gameMs / kSeconds);
      r.drawAllMs.push_back(drawAllMs / kSeconds);
      r.frames += frames;
      r.drawn += drawn;
    }
    state.SetIterationTime(gameMs * 1e-3);
  }
  if (settled.gameMs.empty()) {
    state.SkipWithError("the idle hint showed before the first round: no settled board measured");
    return;
  }
  idle = {Median(settled.bareMs),
          Median(settled.gameMs),
          Median(settled.drawAllMs),
          settled.DrawnShare(),
          Median(hinted.bareMs),
          Median(hinted.gameMs),
          hinted.DrawnShare(),
          static_cast<int>(settled.gameMs.size()),
          static_cast<int>(hinted.gameMs.size())};
  state.counters["bare_cpu_ms_per_s"] = idle.bareMs;
  state.counters["game_cpu_ms_per_s"] = idle.gameMs;
  state.counters["draw_all_cpu_ms_per_s"] = idle.drawAllMs;
  state.counters["frames_drawn_share"] = idle.drawnShare;
  state.counters["settled_rounds"] = idle.rounds;
  state.counters["hint_rounds"] = idle.hintRounds;
  state.counters["hint_game_cpu_ms_per_s"] = idle.hintGameMs;
  state.counters["hint_frames_drawn_share"] = idle.hintDrawnShare;
  bareWindow.MakeCurrent();  // the bare scene goes in its own context
}
// The hint shows after IDLE_SECONDS without a tap, and each round plays a
// second of the game: the first rounds are the settled board, the last the hint.
BENCHMARK(BM_Idle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(14);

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
    // A screen that holds the window at pixel ratio 3.
    std::string command = std::string(kChildFlag) +
                          "=1 xvfb-run -a -s \"-screen 0 1664x2944x24\" '" + SelfPath() + "'";
    for (int i = 1; i < argc; ++i) command += std::string(" '") + argv[i] + "'";
    const int status = std::system(command.c_str());
    return status == 0 ? 0 : 1;
  }
  return BenchReport::RunAll(argc, argv, [](const BenchReport& report) {
    std::printf(
        "busiest frame / bare frame of the same samples = %.2f at ratio 1 (%d samples, goal <= "
        "3.3), %.2f at ratio 3 (%d samples, goal <= 3.0); / bare 4x frame = %.2f at ratio 1, "
        "%.2f at ratio 3 (goal <= 1.3); idle CPU at 60 fps / bare window = %.2f (goal <= 1.0; "
        "the settled board, %.0f %% of frames drawn, %.2f drawing every frame; with the idle "
        "hint's hand pulsing %.2f, %.0f %% drawn); first frame / bare first frame = %.3f "
        "(goal <= 1.05; the game's is its launch frame), first game frame / bare first frame = "
        "%.3f; resident memory above the bare window = %.1f MB (goal <= 12), headless "
        "%.1f MB (goal <= 16); busiest frame: %d draw calls (goal <= 40), %d triangles, %d "
        "instances\n",
        frames[1].SameSamples(), frames[1].samples, frames[3].SameSamples(), frames[3].samples,
        frames[1].Against4x(), frames[3].Against4x(),
        idle.bareMs > 0 ? idle.gameMs / idle.bareMs : 0.0, idle.drawnShare * 100,
        idle.bareMs > 0 ? idle.drawAllMs / idle.bareMs : 0.0,
        idle.hintBareMs > 0 ? idle.hintGameMs / idle.hintBareMs : 0.0, idle.hintDrawnShare * 100,
        start.bareFirstMs > 0 ? start.gameFirstMs / start.bareFirstMs : 0.0,
        start.bareFirstMs > 0 ? start.gameSceneMs / start.bareFirstMs : 0.0,
        start.gameMB - start.bareMB, start.headlessMB, busiest.drawCalls, busiest.triangles,
        busiest.instances);
    return report.failed ? 1 : 0;
  });
}
