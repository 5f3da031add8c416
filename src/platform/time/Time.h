#pragma once
// Frame time as the game sees it: scaled time (affected by the time scale) and
// real time, the frame count, and the frame-rate settings.
#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;      // scaled seconds since start
  double realtime = 0;  // unscaled seconds since start
  float deltaTime = 0;  // scaled seconds of this frame
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
  int targetFrameRate = -1;  // -1: the platform's default
  int vSyncCount = 1;
};

// Static view of the current engine's clock.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static double Now();      // scaled
  static double RealNow();  // unscaled
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int64_t FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int VSyncCount();
  static void SetVSyncCount(int count);
};

}  // namespace engine
