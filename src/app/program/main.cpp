// tapfort: the game's program on the desktop. Reads the command line, loads
// the content, and runs the game in a window or headless at a fixed 1/60 s step.
// Exit status: 0 after a normal run, 2 for a bad command line or content.
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/bots/AutoPlayer.h"
#include "app/bots/TurnWatch.h"
#include "app/program/GameProgram.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/desktop/WindowedRun.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/storage/Paths.h"

namespace {

// Set by SIGINT and SIGTERM; the frame loop turns it into a quit, so the
// progress is written on the main thread like any other quit.
volatile std::sig_atomic_t stopSignal = 0;
bool stopRequested = false;

extern "C" void OnStopSignal(int) { stopSignal = 1; }

// Once the game is loaded: SIGINT and SIGTERM end it like a closed window.
void StopOnSignals(engine::Engine& engine) {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  engine.AddFrameSystem(engine::FrameStage::Input, [&engine] {
    if (stopSignal) {
      stopRequested = true;
      engine.RequestQuit();
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = "tapfort";
  engine::Paths::SetApplicationName(program);  // ~/.local/share/tapfort
  auto game = std::make_unique<GameProgram>(program, std::cout, std::cerr);
  int status = game->ReadOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (status != GameProgram::RUN) return status;
  const LaunchOptions& options = game->Options();

  if (!game->RunsInWindow()) {
    status = game->Load();
    if (status != GameProgram::RUN) return status;
    StopOnSignals(game->GetEngine());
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
  windowed.skipFramesAtRest = options.skipFramesAtRest;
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
    windowed.tick = [&game, &player](double dt) {
      if (player->Step())
        game->GetEngine().Tick(dt);
      else
        game->GetEngine().RequestQuit();
    };
  }
  // The game loads while the window opens.
  auto load = [&]() -> engine::Engine* {
    status = game->Load();
    if (status != GameProgram::RUN) return nullptr;
    engine::Engine& engine = game->GetEngine();
    StopOnSignals(engine);
    if (options.autoplay) {
      botRunner = std::make_unique<engine::HeadlessRunner>(engine);
      watch = std::make_unique<TurnWatch>(engine);
      player = AutoPlayer::Bot(*botRunner, *watch, *options.autoplay, std::cout);
    }
    return &engine;
  };
  engine::WindowedRunResult result = engine::RunWindowed(load, windowed);
  if (!result.loaded) return status;
  engine::Engine& engine = game->GetEngine();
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
