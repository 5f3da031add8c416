#pragma once
// The desktop main loop: opens the window (540x960 points, portrait, unless
// told otherwise), then polls events, ticks the engine, renders and presents
// until the window closes, the game asks to quit, or a frame count is
// reached. It can write a screenshot after a given frame and stop there.
// Vertical sync and the target frame rate follow the engine's Time settings.
//
// A game that is not loaded yet can be loaded while the window opens: the
// window system and the GL driver take tens of milliseconds to start and the
// game's content, scene and sound need no window, so the two are made side by
// side and the window is shown once the game is ready.
//
// The window's first frame is a launch frame, as a phone shows a launch
// screen: the game's background colour (its main camera's), presented as
// soon as the window is shown, while the driver sets up what the game's first
// frame draws with (on a software driver, tens of milliseconds).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/render/AntiAliasing.h"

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
  AntiAliasing antiAliasing = AntiAliasing::ByPixelRatio;
  // A frame that looks like the last one drawn is not drawn (the window
  // keeps its picture); game time, sound and timers run on all the same.
  bool skipFramesAtRest = true;
  // Runs one frame of `dt` seconds in place of engine.Tick(dt) (a bot that
  // ticks the frames of its taps itself); empty: engine.Tick.
  std::function<void(double dt)> tick;
};

struct WindowedRunResult {
  bool loaded = false;      // there was a game to run (the load gave one)
  bool ok = false;          // loaded, the window opened and the renderer started
  std::string error;        // why not, or why the screenshot failed
  int64_t frames = 0;       // frames run
  int64_t framesDrawn = 0;  // of them, those not at rest
  // From the start of the process to the first frame shown (the launch
  // frame), and to the game's first frame, in seconds.
  double secondsToFirstFrame = -1;
  double secondsToFirstGameFrame = -1;
  bool screenshotWritten = false;
};

WindowedRunResult RunWindowed(Engine& engine, const WindowedRunOptions& options);
// `load` runs on a second thread while the window and its context are made
// (nothing else may touch the game meanwhile; an exception it throws is
// thrown again here); the frames start when both are done. When `load` gives
// null, nothing runs and the window closes without having been shown.
WindowedRunResult RunWindowed(const std::function<Engine*()>& load,
                              const WindowedRunOptions& options);

}  // namespace engine
