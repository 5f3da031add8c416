// tapfort's headless program in the web toolchain, run by node: the same game,
// bot and output as the desktop's `tapfort --headless`, so the two can be
// compared line by line (same seed, same game on every platform).
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/program/GameProgram.h"
#include "platform/core/FrameLoop.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/storage/Paths.h"

int main(int argc, char** argv) {
  engine::Paths::SetApplicationName("tapfort");
  auto game = std::make_unique<GameProgram>("tapfort", std::cout, std::cerr);
  std::vector<std::string> args(argv + 1, argv + argc);
  args.push_back("--headless");
  const int status = game->Prepare(args);
  if (status != GameProgram::RUN) return status;
  auto loop = game->HeadlessLoop(nullptr);
  std::string error;
  engine::RunToEnd(*loop, engine::HeadlessRunner::DEFAULT_STEP, &error);
  std::cout << std::flush;
  return 0;
}
