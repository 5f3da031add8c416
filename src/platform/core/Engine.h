#pragma once
// The engine: clock, scenes, templates, routines and the frame loop. One
// engine is current at a time (tests make a fresh one each); the static
// facades (Time, Screen, ...) read the current one.
//
// One frame, in order:
//   pending scene load → clock → input systems → Start → Update → routines →
//   frame systems (tweens, animation, HTTP, ...) → LateUpdate → destruction →
//   late systems. (The windowed loop draws after Tick returns.)
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace engine {

// Where in the frame a system runs.
enum class FrameStage { Input = 0, AfterRoutines = 1, Late = 2 };

struct ScreenState {
  int width = 540;
  int height = 960;
  // Safe area in pixels, origin bottom-left.
  float safeX = 0, safeY = 0, safeWidth = 540, safeHeight = 960;
  int refreshRate = 60;
  float dpiScale = 1;  // framebuffer pixels per window point
  // Counts the changes of size or safe area seen at the start of a frame (a
  // phone turned, a window resized): what lays itself out once redoes it
  // when this moves.
  int shape = 0;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Advances one frame by `realDeltaSeconds` of real time.
  void Tick(double realDeltaSeconds);

  TimeState& GetTime() { return time_; }
  ScreenState& Screen() { return screen_; }
  void SetScreenSize(int width, int height, bool resetSafeArea = true);
  SceneManager& Scenes() { return *scenes_; }
  TemplateRegistry& Templates() { return templates_; }
  RoutineScheduler& Routines() { return routines_; }

  // Systems called once per frame at a stage (tweens, input, HTTP, renderer).
  int AddFrameSystem(FrameStage stage, std::function<void()> step);
  void RemoveFrameSystem(int id);

  // Application events, forwarded to every component.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Services owned by the engine, created on first use by their modules.
  template <class T>
  T& Service() {
    auto& slot = services_[&ServiceKey<T>];
    if (!slot)
      slot = std::shared_ptr<void>(new T(*this), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

 private:
  template <class T>
  static inline char ServiceKey = 0;
  void RunSystems(FrameStage stage);
  // Moves screen_.shape when the size or the safe area differ from the last frame's.
  void NoteScreenShape();

  TimeState time_;
  ScreenState screen_;
  std::array<float, 6> lastShape_{};
  bool shapeSeen_ = false;
  TemplateRegistry templates_;
  RoutineScheduler routines_;
  std::unique_ptr<SceneManager> scenes_;
  struct System {
    FrameStage stage;
    std::function<void()> step;
  };
  std::map<int, System> systems_;
  int nextSystemId_ = 1;
  bool quitRequested_ = false;
  std::map<const void*, std::shared_ptr<void>> services_;
  Engine* previous_ = nullptr;
};

}  // namespace engine
