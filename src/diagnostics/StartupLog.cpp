/*
 * Buffers engine log messages between Begin and Take in one static record under a mutex. A
 * non-zero subscription id is what marks holding as on, and all three methods go by it.
 */
#include "diagnostics/StartupLog.h"

#include <mutex>
#include <utility>

#include "platform/core/Log.h"

namespace KIVExtensions::ConfigGUI {

namespace {

// The content may load on a thread of its own while the window opens.
struct Held {
  std::mutex mutex;
  int subscription = 0;
  std::vector<Log> logs;
  uint64_t dropped = 0;
};

Held& State() {
  static Held held;
  return held;
}

}  // namespace

void StartupLog::Begin() {
  Held& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.subscription) return;
  s.subscription = engine::Log::Subscribe([](const engine::LogMessage& m) {
    Held& held = State();
    std::lock_guard<std::mutex> inner(held.mutex);
    // When full, the earliest messages stay and later ones are only counted.
    if (held.logs.size() >= MAX_HELD) {
      ++held.dropped;
      return;
    }
    held.logs.emplace_back(m.type, JsonDateTime::Now(), m.text, m.stackTrace);
  });
}

std::vector<Log> StartupLog::Take(uint64_t* dropped) {
  Held& s = State();
  int subscription = 0;
  std::vector<Log> logs;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Zeroing the id lets a later Begin subscribe again and keeps a second Take from unsubscribing
    // twice.
    subscription = std::exchange(s.subscription, 0);
    logs = std::exchange(s.logs, {});
    if (dropped) *dropped = s.dropped;
    s.dropped = 0;
  }
  // The mutex is free by now, so a handler waiting for it can finish.
  if (subscription) engine::Log::Unsubscribe(subscription);
  return logs;
}

bool StartupLog::Holding() {
  Held& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.subscription != 0;
}

}  // namespace KIVExtensions::ConfigGUI
