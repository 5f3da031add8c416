// tapfort: the game's program on the desktop. Reads the command line, loads
// the content, and runs the game in a window or headless at a fixed 1/60 s step.
// Exit status: 0 after a normal run, 2 for a bad command line or content.
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameProgram.h"
#include "app/TurnWatch.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/gl/WindowedRun.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/storage/Paths.h"

namespace {

// Set by SIGINT and SIGTERM; the frame loop turns it into a quit, so the
// progress is written on the main thread like any other quit.
volatile std::sig_atomic_t stopSignal = 0;
bool stopRequested = false;

extern "C" void OnStopSignal(int) { stopSignal = 1; }

}  // namespace

int main(int argc, char** argv) {
  const std::string program = "tapfort";
  engine::Paths::SetApplicationName(program);  // ~/.local/share/tapfort
  auto game = std::make_unique<GameProgram>(program, std::cout, std::cerr);
  const int status = game->Prepare(std::vector<std::string>(argv + 1, argv + argc));
  if (status != GameProgram::RUN) return status;
  const LaunchOptions& options = game->Options();
  engine::Engine& engine = game->GetEngine();

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  engine.AddFrameSystem(engine::FrameStage::Input, [&engine] {
    if (stopSignal) {
      stopRequested = true;
      engine.RequestQuit();
    }
  });

  if (options.headless) {
    auto loop = game->HeadlessLoop(&stopRequested);
    std::string error;
    engine::RunToEnd(*loop, engine::HeadlessRunner::DEFAULT_STEP, &error);
    return engine::Audio::Current().CloseOutput() ? 0 : 1;
  }

  engine::WindowedRunOptions windowed;
  windowed.title = program;
  windowed.width = options.width;
  windowed.height = options.height;
  windowed.maxFrames = options.frames.value_or(0);
  if (options.screenshot) {
    windowed.screenshotPath = *options.screenshot;
    // A picture of a given frame is the same picture every run (with --seed).
    windowed.fixedStep = 1.0 / 60.0;
  }
  // The bot in the window: it taps through the real pointer path and runs the
  // frames of each tap itself, at the window's pace.
  std::unique_ptr<engine::HeadlessRunner> botRunner;
  std::unique_ptr<TurnWatch> watch;
  std::unique_ptr<AutoPlayer> player;
  if (options.autoplay) {
    botRunner = std::make_unique<engine::HeadlessRunner>(engine);
    watch = std::make_unique<TurnWatch>(engine);
    player = AutoPlayer::Bot(*botRunner, *watch, *options.autoplay, std::cout);
    windowed.tick = [&engine, &player](double dt) {
      if (player->Step())
        engine.Tick(dt);
      else
        engine.RequestQuit();
    };
  }
  engine::WindowedRunResult result = engine::RunWindowed(engine, windowed);
  if (!result.ok) {
    std::cerr << program << ": no window (" << result.error << "); run with --headless instead\n";
    return 1;
  }
  if (options.screenshot && !result.screenshotWritten) {
    std::cerr << program << ": "
              << (result.error.empty() ? "the window closed before the screenshot" : result.error)
              << "\n";
    return 1;
  }
  // A close or a signal has already told the game it quits; the end of --frames has not.
  if (!engine.QuitRequested()) engine.SendApplicationQuit();
  return engine::Audio::Current().CloseOutput() ? 0 : 1;
}
