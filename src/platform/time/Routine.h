#pragma once
// Timed routines: C++20 coroutines that run across frames on the main loop.
//
//   engine::Routine Blink(Light* light) {
//     while (true) { light->Toggle(); co_await engine::WaitSeconds(0.5f); }
//   }
//   component->StartRoutine(Blink(light));
//
// A routine is owned by the component that started it and is destroyed with it
// (and stopped when its object is deactivated). Do not write coroutine lambdas
// with captures, and do not keep reference parameters across a suspension:
// both dangle once the caller's frame is gone. And never write a capturing
// lambda inside a co_await expression: g++ 12 destroys such a temporary twice.
// Name it first:
//   auto done = [anim] { return !anim->IsPlaying(); };
//   co_await engine::WaitUntil(done);
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/time/Coroutine.h"

namespace engine {

// What a suspended routine waits for; checked once per frame by the scheduler.
struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledTime, RealTime, Until, Frames };
  Kind kind = Kind::None;
  double until = 0;                 // ScaledTime / RealTime: resume at this clock value
  int64_t frame = 0;                // NextFrame / Frames: resume at or after this frame
  std::function<bool()> predicate;  // Until
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = other.handle_;
      other.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine, e.g. to stop it. Empty once it has finished.
class RoutineId {
 public:
  RoutineId() = default;
  explicit RoutineId(std::weak_ptr<char> alive) : alive_(std::move(alive)) {}
  bool IsRunning() const { return !alive_.expired(); }
  bool operator==(const RoutineId& o) const {
    return !alive_.owner_before(o.alive_) && !o.alive_.owner_before(alive_);
  }

 private:
  friend class RoutineScheduler;
  std::weak_ptr<char> alive_;
};

namespace detail {
// Awaitable that stores its wait in the routine's promise and suspends.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume at the next frame.
detail::WaitAwaiter NextFrame();
// Resume after `frames` frames.
detail::WaitAwaiter WaitFrames(int frames);
// Resume once `seconds` of scaled game time have passed.
detail::WaitAwaiter WaitSeconds(float seconds);
// Resume once `seconds` of real time have passed (ignores the time scale).
detail::WaitAwaiter WaitRealSeconds(float seconds);
// Resume at the first frame in which `predicate` holds (tested once per frame).
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);

}  // namespace engine
