// What log traffic costs the game's frames when the log server never answers,
// against uploads off: 300 frames of a running game, each capturing four
// messages for upload. The log's outbox bounds (one request in flight, the
// connect and total time-outs, sending stopped after a run of failures)
// should make the two cost the same within a few per cent.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "BenchReport.h"
#include "devconsole/GUIConfigSceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

using KIVExtensions::ConfigGUI::GUIConfigSceneManager;

namespace {

std::string MakeFolder(const char* name) {
  // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer.
  // Afterwards pattern holds the name of the folder it made.
  std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// A loopback port whose connections the kernel completes and nobody reads.
int SilentPort(int& fd) {
  // The port in addr stays 0, so bind picks a free one and getsockname reads back which. The
  // descriptor goes to the caller, who must keep it open while clients connect: once it is closed,
  // new connections are refused instead of left hanging.
  fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::listen(fd, 64) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    std::abort();
  return ntohs(addr.sin_port);
}

void BM_FramesWithLogTraffic(benchmark::State& state) {
  const bool silentServer = state.range(0) == 1;
  engine::Log::SetMirrorToStderr(false);
  const std::string content = MakeFolder("tapfort-bench-content");
  engine::Paths::SetResourcesPath(content);
  // Stays -1 when uploads are off, which is how the end of the benchmark knows there is no socket
  // to close.
  int fd = -1;
  const std::string address =
      silentServer ? "http://127.0.0.1:" + std::to_string(SilentPort(fd)) : "http://127.0.0.1:9";
  engine::Files::WriteAllText(engine::Paths::Join(content, "HttpsLogSenderSettings.json"),
                              std::string(R"({"Enabled":)") + (silentServer ? "true" : "false") +
                                  R"(,"ServerAddress":")" + address + R"(","GameGUID":"bench"})");
  for (auto _ : state) {
    // Making the folder, the engine and the scene is kept off the clock, so the figure covers the
    // frame loop alone. A new data folder each time keeps files left by one iteration from
    // reaching the next.
    state.PauseTiming();
    const std::string data = MakeFolder("tapfort-bench-data");
    engine::Paths::SetPersistentDataPath(data);
    auto engine = std::make_unique<engine::Engine>();
    engine->Scenes().Register("Main", [](engine::Scene& s) { GUIConfigSceneManager::Create(s); });
    engine->Scenes().LoadSceneNow("Main");
    state.ResumeTiming();

    // One iteration is 300 x 4 = 1200 messages over 300 / 60 = 5 seconds of game time.
    for (int frame = 0; frame < 300; ++frame) {
      for (int i = 0; i < 4; ++i) engine::Log::Info("turn " + std::to_string(frame));
      engine->Tick(1.0 / 60.0);
    }

    state.PauseTiming();
    // The engine goes before the folder it was given is deleted. Both happen with the clock
    // paused, so shutdown is not counted as frame cost.
    engine.reset();
    std::system(("rm -rf '" + data + "'").c_str());
    state.ResumeTiming();
  }
  if (fd >= 0) ::close(fd);
  engine::Paths::SetPersistentDataPath("");
  engine::Paths::SetResourcesPath("");
  std::system(("rm -rf '" + content + "'").c_str());
}
// Arg 0 is uploads off and Arg 1 the silent server; main looks the medians up by these same
// numbers. Each runs 3 x 3 = 9 times.
BENCHMARK(BM_FramesWithLogTraffic)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  auto lastLine = [](const BenchReport& report) {
    const std::optional<double> off = report.MedianRealSeconds("BM_FramesWithLogTraffic", "0");
    const std::optional<double> silent = report.MedianRealSeconds("BM_FramesWithLogTraffic", "1");
    // Both medians must exist before they are divided. With 2.00 s off and 2.06 s silent the line
    // reads 1.03x. The ratio is printed for the reader and does not affect the return value.
    if (report.failed || !off || !silent) {
      std::printf("frames against a silent log server / uploads off = n/a (a run was skipped)\n");
      return 1;
    }
    std::printf("frames against a silent log server / uploads off = %.2fx (goal <= 1.05x)\n",
                *silent / *off);
    return 0;
  };
  return BenchReport::RunAll(argc, argv, lastLine);
}
