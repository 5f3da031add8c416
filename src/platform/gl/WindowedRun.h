#pragma once
// The desktop main loop: opens the window (540x960 points, portrait, unless
// told otherwise), then polls events, ticks the engine, renders and presents
// until the window closes, the game asks to quit, or a frame count is
// reached. It can write a screenshot after a given frame and stop there.
// Vertical sync and the target frame rate follow the engine's Time settings.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Engine;

struct WindowedRunOptions {
  int width = 540;  // window points
  int height = 960;
  std::string title = "Game";
  bool visible = true;
  int64_t maxFrames = 0;  // 0: until the window closes
  // With a path, the screenshot is written after `screenshotFrame` frames
  // (0: after maxFrames, or after the first frame when that is 0 too) and the
  // loop stops there.
  int64_t screenshotFrame = 0;
  std::string screenshotPath;  // PNG; empty: no screenshot
  double fixedStep = 0;        // seconds a frame; 0: the real time that passed
  // Runs one frame of `dt` seconds in place of engine.Tick(dt) (a bot that
  // ticks the frames of its taps itself); empty: engine.Tick.
  std::function<void(double dt)> tick;
};

struct WindowedRunResult {
  bool ok = false;     // the window opened and the renderer started
  std::string error;   // why not, or why the screenshot failed
  int64_t frames = 0;  // frames run
  // From the start of the process to the first frame shown, in seconds.
  double secondsToFirstFrame = -1;
  bool screenshotWritten = false;
};

WindowedRunResult RunWindowed(Engine& engine, const WindowedRunOptions& options);

// Seconds since this process started (by the system's clock where it tells,
// else since the program's static initialisation).
double SecondsSinceProcessStart();

}  // namespace engine
