/*
 * Forwards each static call to the TimeState of the current engine, which is looked up anew every
 * time, so no clock is cached here.
 */
#include "platform/time/Time.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {
// Returns a reference, so the setters change the engine's own state.
TimeState& Clock() { return Engine::Current().GetTime(); }
}  // namespace

float Time::DeltaTime() { return Clock().deltaTime; }
float Time::UnscaledDeltaTime() { return Clock().unscaledDeltaTime; }
double Time::Now() { return Clock().time; }
double Time::RealNow() { return Clock().realtime; }
float Time::TimeScale() { return Clock().timeScale; }
// Negative scales are stored as 0.
void Time::SetTimeScale(float scale) { Clock().timeScale = scale < 0 ? 0 : scale; }
int64_t Time::FrameCount() { return Clock().frameCount; }
int Time::TargetFrameRate() { return Clock().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Clock().targetFrameRate = fps; }
int Time::VSyncCount() { return Clock().vSyncCount; }
void Time::SetVSyncCount(int count) { Clock().vSyncCount = count; }

}  // namespace engine
