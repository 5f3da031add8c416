// The console's log view with 10 and with 5,000 captured entries: (a) filling
// the view (sorting the entries, measuring each row, binding the rows in view),
// per entry; (b) one frame of the open view scrolled to the middle of the log
// (the engine's frame and the UI's draw list), a little further each frame.
// The last line gives both ratios, 5,000 against 10.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "BenchReport.h"
#include "app/scenes/ConsoleScene.h"
#include "core/Configuration.h"
#include "devconsole/GUIConfig.h"
#include "devconsole/GUIConfigSceneManager.h"
#include "diagnostics/LogSave.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UISystem.h"

using namespace KIVExtensions::ConfigGUI;

namespace {

std::string MakeFolder(const char* stem) {
  std::string pattern = std::string("/tmp/") + stem + "-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// A stored log of `count` entries of every type, some with two-line messages
// and stack traces, so that rows differ in height.
std::string StoredLog(int count) {
  std::string text = "{\"Logs\":[";
  for (int i = 0; i < count; ++i) {
    const auto type = static_cast<engine::LogType>(i % 5);
    std::string message = "Wave " + std::to_string(i) + " reached the castle";
    if (i % 3 == 0) message += " after the barricade on the third row fell to the vikings' axes";
    const std::string trace = type == engine::LogType::Exception
                                  ? "at GridManager::EliminationSeq\nat Routine::Resume"
                                  : "";
    const Log log(type, JsonDateTime(JsonDateTime::UNIX_EPOCH_TICKS + 17000000000000000LL + i),
                  message, trace);
    text += (i ? "," : "") + log.ToJson();
  }
  return text + "]}";
}

// The console scene over a data folder holding `count` captured entries, its
// log view open.
struct OpenConsole {
  explicit OpenConsole(int count) {
    engine::Log::SetMirrorToStderr(false);
    data = MakeFolder("tapfort-bench-console-data");
    content = MakeFolder("tapfort-bench-console-content");
    engine::Paths::SetPersistentDataPath(data);
    engine::Paths::SetResourcesPath(content);
    engine::Files::WriteAllText(engine::Paths::Join(content, "HttpsLogSenderSettings.json"),
                                R"({"Enabled":false,"ServerAddress":"","GameGUID":"bench"})");
    engine::Files::WriteAllText(engine::Paths::Join(content, "GUIConfigSO.json"),
                                R"({"MainScene":"Main"})");
    engine::Files::WriteAllText(engine::Paths::Join(data, LogSave::fileName), StoredLog(count));
    engine = std::make_unique<engine::Engine>();
    engine->SetScreenSize(540, 960);
    engine->Scenes().Register(ConsoleScene::NAME, [](engine::Scene& scene) {
      ConsoleScene::Build(scene, std::vector<std::shared_ptr<Configuration>>{});
    });
    engine->Scenes().LoadSceneNow(ConsoleScene::NAME);
    engine->Tick(1.0 / 60);
    config = engine->Scenes().ActiveScene()->FindObjectOfType<GUIConfig>();
    config->OpenConsole();
    engine->Tick(1.0 / 60);
  }
  ~OpenConsole() {
    engine.reset();
    engine::Paths::SetPersistentDataPath("");
    engine::Paths::SetResourcesPath("");
    std::system(("rm -rf '" + data + "' '" + content + "'").c_str());
  }
  engine::ui::ScrollRect* LogScroll() const {
    return engine->Scenes().ActiveScene()->Find("Rows")->GetComponent<engine::ui::ScrollRect>();
  }

  std::string data, content;
  std::unique_ptr<engine::Engine> engine;
  GUIConfig* config = nullptr;
};

void BM_FillLogView(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  OpenConsole console(count);
  if (GUIConfigSceneManager::Instance()->LOG().size() != static_cast<size_t>(count))
    state.SkipWithError("the captured log does not hold the entries");
  for (auto _ : state) {
    console.config->Sort(static_cast<int>(SortType::Descending));
    benchmark::DoNotOptimize(console.config->ShownLogs().data());
  }
}
BENCHMARK(BM_FillLogView)->Arg(10)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_LogViewFrame(benchmark::State& state) {
  OpenConsole console(static_cast<int>(state.range(0)));
  engine::ui::ScrollRect* scroll = console.LogScroll();
  auto& ui = console.engine->Service<engine::ui::UISystem>();
  float position = 0.5f;
  for (auto _ : state) {
    // A slow drag through the middle of the log: new rows come into view.
    position = position > 0.45f ? position - 0.0005f : 0.55f;
    scroll->SetVerticalNormalizedPosition(position);
    console.engine->Tick(1.0 / 60);
    engine::ui::DrawList list = ui.BuildDrawList();
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_LogViewFrame)->Arg(10)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  auto lastLine = [](const BenchReport& report) {
    const double fill10 = report.RealSeconds("BM_FillLogView/10") / 10;
    const double fill5000 = report.RealSeconds("BM_FillLogView/5000") / 5000;
    const double frame10 = report.RealSeconds("BM_LogViewFrame/10");
    const double frame5000 = report.RealSeconds("BM_LogViewFrame/5000");
    if (report.failed || fill10 <= 0 || fill5000 <= 0 || frame10 <= 0 || frame5000 <= 0) {
      std::printf("log view 5000 / 10 entries: n/a (a run was skipped)\n");
      return 1;
    }
    std::printf(
        "log view 5000 / 10 entries: fill per entry %.2fx (goal <= 2x), open scrolled frame "
        "%.2fx (goal <= 1.5x)\n",
        fill5000 / fill10, frame5000 / frame10);
    return 0;
  };
  return BenchReport::RunAll(argc, argv, lastLine);
}
