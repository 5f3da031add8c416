#include "platform/desktop/WindowedRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <system_error>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/desktop/GlWindow.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/time/FrameStep.h"
#include "platform/time/ProcessClock.h"

namespace engine {

namespace {

// `load` on a thread of its own while this one does `open`; the thread's
// exception, if any, comes out here once both are done.
Engine* LoadAlongside(const std::function<Engine*()>& load, const std::function<void()>& open) {
  Engine* engine = nullptr;
  std::exception_ptr failure;
  auto run = [&] {
    try {
      engine = load();
    } catch (...) {
      failure = std::current_exception();
    }
  };
  std::thread loading;
  try {
    loading = std::thread(run);
  } catch (const std::system_error&) {
    run();  // no thread to be had: one after the other
  }
  try {
    open();
  } catch (...) {
    if (loading.joinable()) loading.join();
    throw;
  }
  if (loading.joinable()) loading.join();
  if (failure) std::rethrow_exception(failure);
  return engine;
}

// Said once the game's first frame is shown (or cannot be): the log writes its
// file, which the game's first frame need not wait for.
void LogLaunchFrame(const WindowedRunResult& result) {
  char line[128];
  std::snprintf(line, sizeof line,
                "First frame shown %.0f ms after the process started (the launch frame)",
                result.secondsToFirstFrame * 1000.0);
  Log::Info(line);
}

// Polls, ticks, renders and presents until the run is over.
void Frames(Engine& engine, GlWindow& window, GlRenderer& renderer,
            const WindowedRunOptions& options, WindowedRunResult& result) {
  const int64_t shotFrame = options.screenshotPath.empty() ? 0
                            : options.screenshotFrame > 0  ? options.screenshotFrame
                                                          : std::max<int64_t>(options.maxFrames, 1);
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto nextFrame = last;
  while (!window.CloseRequested() && !engine.QuitRequested()) {
    window.PollEvents();
    const auto& time = engine.GetTime();
    window.SetSwapInterval(std::max(0, time.vSyncCount));

    const auto now = Clock::now();
    double dt = options.fixedStep > 0 ? options.fixedStep
                                      : std::chrono::duration<double>(now - last).count();
    last = now;
    // A stall (a dragged window, a breakpoint) is not a leap in game time.
    dt = FrameStep::Clamp(dt);
    if (options.tick)
      options.tick(dt);
    else
      engine.Tick(dt);
    result.frames += 1;

    Vec2Int points = window.WindowSize();
    if (window.TakeRedraw()) renderer.RedrawNext();
    // A frame at rest is not drawn: the window keeps the picture it shows.
    const bool drawn = renderer.RenderEngine(engine, window.FramebufferSize(), Vec2(points));
    const bool shoot = shotFrame > 0 && result.frames >= shotFrame;
    RgbaImage shot;
    if (shoot) shot = renderer.ReadPixels();
    if (drawn) window.SwapBuffers();
    result.framesDrawn += drawn ? 1 : 0;
    if (result.frames == 1) {
      result.secondsToFirstGameFrame = SecondsSinceProcessStart();
      LogLaunchFrame(result);
      char line[96];
      std::snprintf(line, sizeof line, "First game frame shown %.0f ms after the process started",
                    result.secondsToFirstGameFrame * 1000.0);
      Log::Info(line);
    }
    if (shoot) {
      const std::string& path = options.screenshotPath;
      result.screenshotWritten = shot.WritePng(path);
      if (!result.screenshotWritten)
        result.error = "could not write the screenshot " + path;
      else
        Log::Info("Screenshot written to " + path);
      break;
    }
    if (options.maxFrames > 0 && result.frames >= options.maxFrames) break;

    // Without vertical sync, or when no swap waited for it, hold the frame
    // rate ourselves.
    if (!drawn && time.vSyncCount > 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(
          static_cast<double>(time.vSyncCount) / std::max(1, window.RefreshRate())));
      nextFrame = Clock::now();
    } else if (time.vSyncCount <= 0 && time.targetFrameRate > 0) {
      nextFrame += std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / time.targetFrameRate));
      const auto after = Clock::now();
      if (nextFrame > after)
        std::this_thread::sleep_until(nextFrame);
      else
        nextFrame = after;
    }
  }
  if (window.CloseRequested() || engine.QuitRequested()) engine.SendApplicationQuit();
}

}  // namespace

WindowedRunResult RunWindowed(Engine& engine, const WindowedRunOptions& options) {
  return RunWindowed([&engine] { return &engine; }, options);
}

WindowedRunResult RunWindowed(const std::function<Engine*()>& load,
                              const WindowedRunOptions& options) {
  WindowedRunResult result;
  GlWindow window;
  GlWindow::Options windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.title = options.title;
  // Shown once there is a game to show: bad content never flashes a window.
  windowOptions.visible = false;
  // The window system starts first: it may set the locale, which must not
  // change while the game loads beside it.
  bool opened = GlWindow::StartWindowSystem(&result.error);
  Engine* engine = LoadAlongside(load, [&] {
    if (opened) opened = window.Open(windowOptions, &result.error);
  });
  result.loaded = engine != nullptr;
  if (!engine || !opened) return result;
  if (options.visible) window.Show();
  window.Attach(*engine);
  const Camera* camera = Camera::Main();
  window.PresentColor(camera ? camera->BackgroundColor() : GlRenderer::View().clearColor);
  result.secondsToFirstFrame = SecondsSinceProcessStart();
  GlRenderer renderer;
  if (!renderer.Init(&result.error)) {
    LogLaunchFrame(result);
    return result;
  }
  renderer.SetAntiAliasing(options.antiAliasing);
  renderer.SetSkipFramesAtRest(options.skipFramesAtRest);
  result.ok = true;
  Frames(*engine, window, renderer, options, result);
  char line[96];
  std::snprintf(line, sizeof line, "Frames run %lld, drawn %lld (the others were at rest)",
                static_cast<long long>(result.frames), static_cast<long long>(result.framesDrawn));
  Log::Info(line);
  return result;
}

}  // namespace engine
