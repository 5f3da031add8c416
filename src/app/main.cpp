// tapfort: the game's program. Reads the command line, loads the content,
// and runs the game in a window or headless at a fixed 1/60 s step.
// Exit status: 0 after a normal run, 2 for a bad command line or content.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/BalanceReport.h"
#include "app/BoardDump.h"
#include "app/LaunchOptions.h"
#include "app/MainScene.h"
#include "app/TurnWatch.h"
#include "core/ContentLoader.h"
#include "devconsole/GUIConfigStorage.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/gl/WindowedRun.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/storage/FileError.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace {

// Set by SIGINT and SIGTERM; the frame loop turns it into a quit, so the
// progress is written on the main thread like any other quit.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) { stopRequested = 1; }

int Fail(const std::string& program, const std::string& message, bool usage) {
  std::cerr << program << ": " << message << "\n";
  if (usage) std::cerr << LaunchOptions::Usage(program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = "tapfort";
  engine::Paths::SetApplicationName(program);  // ~/.local/share/tapfort
  LaunchOptions options;
  std::string error;
  if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error))
    return Fail(program, error, true);
  if (options.help) {
    std::cout << LaunchOptions::Usage(program);
    return 0;
  }

  if (options.contentDir) engine::Paths::SetResourcesPath(*options.contentDir);
  if (options.checkContent)
    return ContentLoader::CheckContent(engine::Paths::ResourcesPath(), std::cout);

  if (options.dataDir) engine::Paths::SetPersistentDataPath(*options.dataDir);
  try {
    engine::Paths::PersistentDataPath();  // created now, so a bad folder stops us before play
  } catch (const engine::FileError& e) {
    return Fail(program, std::string("cannot use the data folder: ") + e.what(), false);
  }
  // A kill during an atomic write leaves its temporary behind; nothing else
  // would ever remove it.
  try {
    for (const std::string& name :
         engine::Files::RemoveStaleTemporaries(engine::Paths::PersistentDataPath()))
      engine::Log::Info("Removed '" + name + "', left by an interrupted save");
  } catch (const engine::FileError& e) {
    engine::Log::Warning(std::string("Stale temporary files not removed: ") + e.what());
  }

  ContentLoader loader = ContentLoader::FromFolder(engine::Paths::ResourcesPath());
  if (!loader.Ok()) {
    std::cerr << program << ": the content in " << engine::Paths::ResourcesPath()
              << " has problems:\n";
    for (const ContentProblem& problem : loader.Problems())
      std::cerr << "  " << problem.ToString() << "\n";
    return 2;
  }

  if (options.balance) {
    BalanceReport::Options report;
    report.runs = *options.balance;
    if (options.levels) {
      report.firstLevel = options.levels->first;
      report.lastLevel = options.levels->second;
    }
    if (options.bot == "skilled")
      report.bots = {AutoPlayer::Skill::Skilled};
    else if (options.bot == "both")
      report.bots = {AutoPlayer::Skill::Greedy, AutoPlayer::Skill::Skilled};
    report.plot = options.plot;
    report.processes = options.processes.value_or(0);
    return BalanceReport::Run(report, loader.Content(), std::cout, std::cerr);
  }

  if (options.seed) engine::Random::InitState(*options.seed);
  // Values a tester saved in the console hold from the first level on.
  KIVExtensions::ConfigGUI::GUIConfigStorage::ApplySavedValues(loader.Content()->Configurations());

  engine::Engine engine;
  engine.SetScreenSize(options.width, options.height);
  MainScene::Register(engine, loader.Content());
  if (!engine.Scenes().IsRegistered(options.scene))
    return Fail(program, "unknown scene '" + options.scene + "'", false);

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  engine.AddFrameSystem(engine::FrameStage::Input, [&engine] {
    if (stopRequested) engine.RequestQuit();
  });

  // A simulated notch: the safe area is kept inside the screen whatever its size.
  if (options.safeArea) {
    const LaunchOptions::SafeAreaInsets insets = *options.safeArea;
    auto applySafeArea = [&engine, insets] {
      engine::ScreenState& screen = engine.Screen();
      screen.safeX = static_cast<float>(insets.left);
      screen.safeY = static_cast<float>(insets.bottom);
      screen.safeWidth = static_cast<float>(std::max(1, screen.width - insets.left - insets.right));
      screen.safeHeight =
          static_cast<float>(std::max(1, screen.height - insets.top - insets.bottom));
    };
    applySafeArea();
    engine.AddFrameSystem(engine::FrameStage::Input, applySafeArea);
  }

  engine.Scenes().LoadSceneNow(options.scene);

  if (options.headless) {
    engine::HeadlessRunner runner(engine);
    // The play tools: the bot or the scripted taps, and the board dump.
    std::unique_ptr<TurnWatch> watch;
    std::unique_ptr<BoardDump> dump;
    std::unique_ptr<AutoPlayer> player;
    if (options.autoplay || options.taps || options.dumpBoard)
      watch = std::make_unique<TurnWatch>(engine);
    if (options.dumpBoard) dump = std::make_unique<BoardDump>(*watch, std::cout);
    if (options.autoplay) {
      player = AutoPlayer::Bot(runner, *watch, *options.autoplay, std::cout);
    } else if (options.taps) {
      std::vector<engine::Vec2Int> cells;
      for (const auto& [x, y] : *options.taps) cells.emplace_back(x, y);
      player = AutoPlayer::Script(runner, *watch, std::move(cells));
    }
    while (!stopRequested && !engine.QuitRequested()) {
      if (options.frames && runner.FramesRun() >= *options.frames) break;
      if (player && !player->Step()) break;
      runner.RunFrame();
    }
    // The end of the run, whatever ended it, is the application quitting.
    engine.SendApplicationQuit();
    return 0;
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
  return 0;
}
