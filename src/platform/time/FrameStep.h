#pragma once
// The real time a frame advances, from the timestamps of successive frames
// (the desktop's clock, the browser's animation frames). A stall — a dragged
// window, a breakpoint, a page in the background — is not a leap in game time:
// a step is at most MAX_SECONDS, and a clock that goes backwards gives 0. So
// the game runs at the same speed at 60 and 120 Hz and does not race after a pause.
namespace engine {

class FrameStep {
 public:
  static constexpr double MAX_SECONDS = 0.1;
  // The step assumed for the first frame, which has no earlier timestamp.
  static constexpr double FIRST_SECONDS = 1.0 / 60.0;

  static double Clamp(double seconds);
  // The step that ends at `nowSeconds`.
  double Next(double nowSeconds);
  // The next frame starts afresh (after a pause: the time away does not count).
  void Restart() { started_ = false; }

 private:
  bool started_ = false;
  double last_ = 0;
};

}  // namespace engine
