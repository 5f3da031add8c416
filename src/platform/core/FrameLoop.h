#pragma once
// A program's frame loop in three steps, so that whoever owns the loop can
// drive it: the program itself on the desktop and under node (RunToEnd), or
// the browser, which calls one frame per animation frame and never lets a
// program block (see platform/web/BrowserLoop.h). Everything the loop needs
// lives in the FrameLoop object, never on main's stack.
#include <string>

namespace engine {

class FrameLoop {
 public:
  virtual ~FrameLoop() = default;
  // Opens what the frames need; false with the reason in `error` to stop before the first.
  virtual bool SetUp(std::string* error) = 0;
  // One frame of `seconds` (already clamped, see FrameStep); false when the loop is over.
  virtual bool Frame(double seconds) = 0;
  // After the last frame, or when the page goes away for good.
  virtual void ShutDown() = 0;
};

// Set up, frames until one returns false, shut down, on the calling thread,
// each frame `stepSeconds` long. False (and the reason) when the set-up failed.
bool RunToEnd(FrameLoop& loop, double stepSeconds, std::string* error);

}  // namespace engine
