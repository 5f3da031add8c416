/*
 * Keeps the pause as a list of holder addresses: the first entry stops time and removing the last
 * one restores it.
 */
#include "ui/GamePause.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/time/Time.h"

namespace {

struct PauseState {
  explicit PauseState(engine::Engine&) {}
  std::vector<const void*> holders;
  float resumeScale = 1;
};

PauseState* State() {
  return engine::Engine::HasCurrent() ? &engine::Engine::Current().Service<PauseState>() : nullptr;
}

}  // namespace

void GamePause::Hold(const void* holder) {
  PauseState* s = State();
  // A holder is listed once, so one Release undoes repeated Holds.
  if (!s || std::find(s->holders.begin(), s->holders.end(), holder) != s->holders.end()) return;
  if (s->holders.empty()) {
    // Saved for the first holder only; a second would read 0 and the game would stay stopped after
    // the last release.
    s->resumeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
  }
  s->holders.push_back(holder);
}

void GamePause::Release(const void* holder) {
  PauseState* s = State();
  if (!s) return;
  auto it = std::find(s->holders.begin(), s->holders.end(), holder);
  // An unknown holder must not reach the restore below, which would overwrite the current time
  // scale with an old one.
  if (it == s->holders.end()) return;
  s->holders.erase(it);
  if (s->holders.empty()) engine::Time::SetTimeScale(s->resumeScale);
}

bool GamePause::IsPaused() {
  PauseState* s = State();
  return s && !s->holders.empty();
}
