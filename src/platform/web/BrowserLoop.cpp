/*
 * Drives one FrameLoop from the browser's animation-frame callback, with everything it needs in a
 * single heap-allocated state. The callback passes through waiting, set-up and running; returning
 * EM_TRUE asks for another frame, EM_FALSE ends the loop.
 */
#include "platform/web/BrowserLoop.h"

#include <emscripten/html5.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/time/FrameStep.h"

namespace engine {

namespace {

struct LoopState {
  std::unique_ptr<FrameLoop> loop;
  std::function<bool()> ready;
  FrameStep step;
  bool setUp = false;
  bool paused = false;
};

// Null means no loop is running, which is what Run, Pause, Resume and Running test.
LoopState* state = nullptr;

EM_BOOL OnAnimationFrame(double timestampMs, void*) {
  if (!state) return EM_FALSE;
  if (!state->setUp) {
    if (state->ready && !state->ready()) return EM_TRUE;
    std::string error;
    if (!state->loop->SetUp(&error)) {
      Log::Error("The game could not start: " + error);
      delete state;
      state = nullptr;
      return EM_FALSE;
    }
    state->setUp = true;
    // Keeps the time spent waiting and in SetUp out of the first step.
    state->step.Restart();
  }
  // The callback stays scheduled while paused, so Resume only has to clear the flag and restart
  // the step.
  if (state->paused) return EM_TRUE;
  const double seconds = state->step.Next(timestampMs / 1000.0);
  if (state->loop->Frame(seconds)) return EM_TRUE;
  state->loop->ShutDown();
  delete state;
  state = nullptr;
  return EM_FALSE;
}

}  // namespace

// A refused loop is destroyed on return, since ownership has already passed in.
void BrowserLoop::Run(std::unique_ptr<FrameLoop> loop, std::function<bool()> ready) {
  if (state) {
    Log::Error("The browser already runs a frame loop: a second one is refused");
    return;
  }
  state = new LoopState;
  state->loop = std::move(loop);
  state->ready = std::move(ready);
  emscripten_request_animation_frame_loop(&OnAnimationFrame, nullptr);
}

void BrowserLoop::Pause() {
  if (state) state->paused = true;
}

void BrowserLoop::Resume() {
  if (!state) return;
  state->paused = false;
  state->step.Restart();
}

bool BrowserLoop::Running() { return state != nullptr; }

}  // namespace engine
