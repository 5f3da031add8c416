/*
 * Drives each frame and tracks which engine is current. Construction makes an engine current and
 * destruction restores the one before it, so nested engines must be destroyed in reverse order.
 * Tick handles a pending scene load and sets the clock before any system, scene pass or routine
 * runs.
 */
#include "platform/core/Engine.h"

#include <stdexcept>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

namespace {
Engine* current = nullptr;
}

Engine::Engine() : scenes_(std::make_unique<SceneManager>(*this)) {
  previous_ = current;
  current = this;
}

Engine::~Engine() {
  // Scenes unload while routines, services and the current pointer are still in place, so code run
  // by the unloading can still reach them. The previous engine returns last.
  scenes_->UnloadAll();
  routines_.StopAll();
  services_.clear();
  scenes_.reset();
  current = previous_;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("No engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::SetScreenSize(int width, int height, bool resetSafeArea) {
  screen_.width = width;
  screen_.height = height;
  if (resetSafeArea) {
    screen_.safeX = 0;
    screen_.safeY = 0;
    screen_.safeWidth = static_cast<float>(width);
    screen_.safeHeight = static_cast<float>(height);
  }
}

void Engine::NoteScreenShape() {
  const std::array<float, 6> now{static_cast<float>(screen_.width),
                                 static_cast<float>(screen_.height),
                                 screen_.safeX,
                                 screen_.safeY,
                                 screen_.safeWidth,
                                 screen_.safeHeight};
  if (now == lastShape_) return;
  // The first frame only records the shape, so the initial size does not count as a change.
  if (shapeSeen_) ++screen_.shape;
  shapeSeen_ = true;
  lastShape_ = now;
}

int Engine::AddFrameSystem(FrameStage stage, std::function<void()> step) {
  int id = nextSystemId_++;
  systems_[id] = System{stage, std::move(step)};
  return id;
}

void Engine::RemoveFrameSystem(int id) { systems_.erase(id); }

void Engine::RunSystems(FrameStage stage) {
  // Ids are collected first because a step may add or remove systems. The second lookup skips one
  // removed meanwhile; one added for this stage waits for the next frame. Systems run in the order
  // they were added.
  std::vector<int> ids;
  for (auto& [id, system] : systems_)
    if (system.stage == stage) ids.push_back(id);
  for (int id : ids) {
    auto it = systems_.find(id);
    if (it != systems_.end()) Log::Guard(it->second.step);
  }
}

void Engine::Tick(double realDeltaSeconds) {
  NoteScreenShape();
  scenes_->ProcessPendingLoad();
  time_.frameCount += 1;
  time_.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
  // At a time scale of 0.5, a 0.02 s frame gives 0.01 here and 0.02 unscaled. The running totals
  // add the doubles, not these rounded floats.
  time_.deltaTime = static_cast<float>(realDeltaSeconds * time_.timeScale);
  time_.time += realDeltaSeconds * time_.timeScale;
  time_.realtime += realDeltaSeconds;

  RunSystems(FrameStage::Input);
  scenes_->ForEachScene([](Scene& s) { s.RunStarts(); });
  scenes_->ForEachScene([](Scene& s) { s.RunUpdates(); });
  routines_.Resume(time_);
  RunSystems(FrameStage::AfterRoutines);
  scenes_->ForEachScene([](Scene& s) { s.RunLateUpdates(); });
  scenes_->ForEachScene([](Scene& s) { s.RunDestroys(); });
  RunSystems(FrameStage::Late);
}

void Engine::SendApplicationPause(bool paused) {
  scenes_->ForEachScene([paused](Scene& s) { s.SendApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
  scenes_->ForEachScene([](Scene& s) { s.SendApplicationQuit(); });
}

}  // namespace engine
