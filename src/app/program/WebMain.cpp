// tapfort in the browser: the page's canvas, touch, saves in IndexedDB. The
// browser owns the loop: main() mounts the saves, hands the game to the
// animation frames and returns; the game starts once the saves are loaded.
// The page passes options as Module.arguments (see the site's index.html).
#include <emscripten.h>
#include <emscripten/heap.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/program/GameProgram.h"
#include "app/scenes/MainScene.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/storage/Paths.h"
#include "platform/web/BrowserLoop.h"
#include "platform/web/WebDevice.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebView.h"

namespace {

class WebGame : public engine::FrameLoop {
 public:
  explicit WebGame(std::vector<std::string> args)
      : args_(std::move(args)), program_("tapfort", std::cout, std::cerr) {}

  bool SetUp(std::string* error) override {
    const int status = program_.Prepare(args_);
    if (status != GameProgram::RUN) {
      *error = "the options or the content were refused (status " + std::to_string(status) + ")";
      return false;
    }
    engine::WebDevice::Install();
    if (!view_.Open(program_.GetEngine(), error)) return false;
#ifdef TAPFORT_TEST_HOOKS
    program_.Status();  // starts watching turns from the first frame
#endif
    started_ = true;
    return true;
  }

  bool Frame(double seconds) override {
    view_.Frame(program_.GetEngine(), seconds);
#ifdef TAPFORT_TEST_HOOKS
    // The memory only grows, so its size is the high-water mark: said as it rises.
    const size_t heap = emscripten_get_heap_size();
    if (heap > heapSaid_) {
      heapSaid_ = heap;
      engine::Log::Info("WebAssembly memory high-water mark: " + std::to_string(heap >> 20) +
                        " MiB");
    }
#endif
    return !program_.GetEngine().QuitRequested();
  }

  void ShutDown() override { program_.GetEngine().SendApplicationQuit(); }

  GameProgram& Program() { return program_; }
  engine::WebView& View() { return view_; }
  bool Started() const { return started_; }

 private:
  std::vector<std::string> args_;
  GameProgram program_;
  engine::WebView view_;
  bool started_ = false;
  size_t heapSaid_ = 0;
};

WebGame* game = nullptr;

}  // namespace

#ifdef TAPFORT_TEST_HOOKS
// Test builds only: lets the browser test ask where a cell is on the screen
// ("cell", x, y → "x y" in CSS pixels from the canvas's bottom-left), how
// the game stands ("status" → "level outcome turns [bestX bestY]") and what
// the storage did ("storage" → "changes saves copies idle|busy lasting|memory");
// the phone test also asks for the clock ("clock" → "frames seconds"), whether
// the picture is drawn ("picture" → 1, or 0 while the GL context is lost), the
// memory ("heap" → bytes), and moves the progress as a code ("export" → the
// code; "import CODE" → "imported", the level starting again from it); the
// board ("board" → the rows of --dump-board), the colour-blind shapes
// ("badges" → "coloured shown"), a win of the level in play ("win" → "won"),
// the storage's refused writes so far ("refused" → a count); where a shown
// button is ("button CAPTION" → "x y"), where the first text field on the
// screen is ("field at" → "x y"), the focused field's text ("field"), and the
// HUD's rectangles ("hud" → "name x y w h" lines); what covers the board
// ("popups" → "name x y w h" lines), a loss of the level in play ("lose" →
// "lost") and a screen opened by its type ("open Pause" → "opened"); the web
// benches leave parts of the frame out ("passes", mask → mask, see
// GlRenderer::Passes).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapfort_probe(const char* what, int x, int y) {
  static std::string answer;
  answer.clear();
  if (!game || !game->Started() || !engine::BrowserLoop::Running()) return answer.c_str();
  const std::string question = what ? what : "";
  try {
    if (question == "cell") answer = game->Program().CellOnScreen(x, y);
    if (question == "status") answer = game->Program().Status();
    if (question == "board") answer = game->Program().Board();
    if (question == "badges") answer = game->Program().Badges();
    if (question == "win") answer = game->Program().WinLevel();
    if (question == "refused") answer = std::to_string(engine::WebStorage::WritesRefused());
    if (question.rfind("button ", 0) == 0) answer = game->Program().ButtonAt(question.substr(7));
    if (question == "field at") answer = game->Program().FieldAt();
    if (question == "field") answer = game->Program().FocusedField();
    if (question == "hud") answer = game->Program().HudLayout();
    if (question == "popups") answer = game->Program().Popups();
    if (question == "lose") answer = game->Program().LoseLevel();
    if (question.rfind("open ", 0) == 0) answer = game->Program().OpenScreen(question.substr(5));
    if (question == "frames")
      answer = std::to_string(game->Program().GetEngine().GetTime().frameCount);
    if (question == "clock")  // frames and the game's real-time clock, in seconds
      answer = std::to_string(game->Program().GetEngine().GetTime().frameCount) + " " +
               std::to_string(game->Program().GetEngine().GetTime().realtime);
    if (question == "passes") {  // the parts of the frame drawn from now on (a bench's)
      game->View().Renderer().SetPasses(static_cast<unsigned>(x));
      answer = std::to_string(x);
    }
    if (question == "picture")  // 1 while the frames draw, 0 while the context is lost
      answer = game->View().Context().Current() == engine::GlContextWatch::State::Live ? "1" : "0";
    if (question == "heap")  // the WebAssembly memory, which only grows: its high-water mark
      answer = std::to_string(emscripten_get_heap_size());
    if (question == "export") {
      std::string code, problem;
      answer = PlayerProgressHelper::ExportCode(code, problem) ? code : "error " + problem;
    }
    if (question.rfind("import ", 0) == 0) {
      std::string problem;
      // As the console's way back to the game: the level starts again from the
      // imported progress (the running one would save its own over it).
      if (PlayerProgressHelper::ImportCode(question.substr(7), problem)) {
        game->Program().GetEngine().Scenes().LoadScene(MainScene::NAME);
        answer = "imported";
      } else {
        answer = "error " + problem;
      }
    }
    if (question == "storage")
      answer = std::to_string(engine::WebStorage::ChangesSeen()) + " " +
               std::to_string(engine::WebStorage::ReplacementsSeen()) + " " +
               std::to_string(engine::WebStorage::CopiesStarted()) + " " +
               (engine::WebStorage::CopyPending() ? "busy " : "idle ") +
               (engine::WebStorage::Lasting() ? "lasting" : "memory");
  } catch (const std::exception& e) {
    answer = std::string("error ") + e.what();
  }
  return answer.c_str();
}
#endif

int main(int argc, char** argv) {
  engine::Paths::SetApplicationName("tapfort");
  engine::Paths::SetResourcesPath("/content");  // the site's .data
  engine::Paths::SetPersistentDataPath("/data");
  // The progress record is written through at every save, so a reload at any
  // moment resumes the last saved turn.
  engine::WebStorage::Mount("/data", {PlayerProgressHelper::SaveFilePath()});
  auto loop = std::make_unique<WebGame>(std::vector<std::string>(argv + 1, argv + argc));
  game = loop.get();
  engine::BrowserLoop::Run(std::move(loop), [] { return engine::WebStorage::Ready(); });
  return 0;
}
