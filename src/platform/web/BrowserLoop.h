#pragma once
// The browser owns the loop: RunInBrowser hands a FrameLoop to the page and
// returns at once, so main() can return with nothing on its stack. Each
// animation frame then runs one frame, its step taken from the frame's
// timestamp through FrameStep (clamped, so 60 and 120 Hz play at the same
// speed and a page back from the background does not race).
//
// Frames wait until every start-up gate is open (the saved data loaded from
// IndexedDB, see WebStorage), then SetUp runs once; nothing reads or writes a
// save before that.
#include <functional>
#include <memory>

#include "platform/core/FrameLoop.h"

namespace engine {

class BrowserLoop {
 public:
  // Starts the animation-frame loop with `loop`, which lives until the page
  // goes away (or until a frame returns false: then it is shut down and freed).
  // `ready` is asked before every frame until it first says yes.
  static void Run(std::unique_ptr<FrameLoop> loop, std::function<bool()> ready);
  // Paused: frames do nothing, and the first one after Resume counts 1/60 s.
  static void Pause();
  static void Resume();
  static bool Running();
};

}  // namespace engine
