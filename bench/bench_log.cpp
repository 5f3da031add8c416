// What one captured log message costs in a running game when the stored log
// already holds 9 entries against when it holds 4,999 (the bound keeps it
// there). A capture writes only its own entry, over the file's closing "]}",
// so both should cost about the same: a few bytes written and flushed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "BenchReport.h"
#include "devconsole/GUIConfigSceneManager.h"
#include "diagnostics/LogSave.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

using KIVExtensions::ConfigGUI::GUIConfigSceneManager;
using KIVExtensions::ConfigGUI::JsonDateTime;
using KIVExtensions::ConfigGUI::LogSave;
using CapturedLog = KIVExtensions::ConfigGUI::Log;

namespace {

const std::string kText = "Level 12 started: 5 colours, 3 barricades, grid 7x9";
// About the depth of a message written from a component during a frame.
const std::string kTrace =
    "GameManager::StartLevel()\nGameManager::ChangeState(GameState)\nGameManager::Update()\n"
    "engine::Scene::RunUpdates()\nengine::Engine::Tick(double)\nengine::HeadlessRunner::Run(int)\n"
    "main\n__libc_start_call_main\n__libc_start_main_impl\n_start";

std::string MakeFolder(const char* name) {
  std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// A stored log of `entries` messages like the one being captured.
std::string StoredLog(size_t entries) {
  std::string text = "{\"Logs\":[";
  for (size_t i = 0; i < entries; ++i) {
    if (i) text += ',';
    text += CapturedLog(engine::LogType::Log, JsonDateTime::Now(), kText, kTrace).ToJson();
  }
  return text + "]}";
}

void BM_CaptureNth(benchmark::State& state) {
  const size_t nth = static_cast<size_t>(state.range(0));
  engine::Log::SetMirrorToStderr(false);
  const std::string data = MakeFolder("tapfort-bench-data");
  const std::string content = MakeFolder("tapfort-bench-content");
  engine::Paths::SetPersistentDataPath(data);
  engine::Paths::SetResourcesPath(content);
  engine::Files::WriteAllText(engine::Paths::Join(content, "HttpsLogSenderSettings.json"),
                              R"({"Enabled":false,"ServerAddress":"","GameGUID":"bench"})");
  const std::string before = StoredLog(nth - 2);
  const std::string file = engine::Paths::Join(data, LogSave::fileName);
  engine::Files::WriteAllText(file, before);

  for (auto _ : state) {
    // A run whose stored log holds nth - 2 entries from earlier runs and which
    // has just captured one more (not timed). The file is put back in place,
    // cut to its old size and its "]}" written again: a whole rewrite here
    // would leave the replaced file's blocks for the file system to free and
    // discard, work the timed capture's flush would wait for. The message
    // before the timed one makes it a capture in a running game rather than
    // the first after start-up: a disk left idle while 5,000 entries are read
    // takes longer over the next flush, whatever was written.
    state.PauseTiming();
    std::filesystem::resize_file(file, before.size());
    engine::Files::WriteAt(file, before.size() - 2, "]}");
    if (engine::Files::ReadAllText(file) != before)
      state.SkipWithError("the stored log was not put back");
    std::unique_ptr<engine::Engine> engine;
    engine = std::make_unique<engine::Engine>();
    engine->Scenes().Register("Main", [](engine::Scene& s) { GUIConfigSceneManager::Create(s); });
    engine->Scenes().LoadSceneNow("Main");
    GUIConfigSceneManager* manager = GUIConfigSceneManager::Instance();
    manager->HandleLog(kText, kTrace, engine::LogType::Log);
    state.ResumeTiming();

    manager->HandleLog(kText, kTrace, engine::LogType::Log);

    state.PauseTiming();
    if (manager->LOG().size() != nth)
      state.SkipWithError("the log does not hold the expected entries");
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(before.size());
  engine::Paths::SetPersistentDataPath("");
  engine::Paths::SetResourcesPath("");
  std::system(("rm -rf '" + data + "' '" + content + "'").c_str());
}
// A flush waits for whatever else the machine's disk is doing, so a single run
// can be slowed throughout; the median of five runs is compared.
BENCHMARK(BM_CaptureNth)
    ->Arg(10)
    ->Arg(static_cast<int64_t>(LogSave::MAX_LOGS))
    ->Iterations(150)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  auto lastLine = [](const BenchReport& report) {
    const std::optional<double> first = report.MedianRealSeconds("BM_CaptureNth", "10");
    const std::optional<double> last =
        report.MedianRealSeconds("BM_CaptureNth", std::to_string(LogSave::MAX_LOGS));
    if (report.failed || !first || !last) {
      std::printf("capture of the 5000th message / the 10th = n/a (a run was skipped)\n");
      return 1;
    }
    std::printf("capture of the 5000th message / the 10th = %.2fx (goal <= 3x)\n", *last / *first);
    return 0;
  };
  return BenchReport::RunAll(argc, argv, lastLine);
}
