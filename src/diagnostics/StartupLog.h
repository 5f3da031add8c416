#pragma once
// The messages of the start-up, held until the console manager captures the
// log: the program's own (stale temporaries, the console's saved values
// applied before any scene exists) and those of the first scene's objects
// made before the manager (a progress file moved aside). The manager takes
// them when it starts and stores and uploads them first, in their order and
// with their own times, so the start-up's warnings reach the log view and
// the server like every other message.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "diagnostics/LogRecord.h"

namespace KIVExtensions::ConfigGUI {

class StartupLog {
 public:
  // A start-up says a few lines; a runaway one is not held whole.
  static constexpr size_t MAX_HELD = 1000;

  // Starts holding every message of the engine log (again after a Take).
  static void Begin();
  // Stops holding and hands over what was held, oldest first; `dropped`
  // counts the messages past MAX_HELD, which were not kept.
  static std::vector<Log> Take(uint64_t* dropped = nullptr);
  static bool Holding();
};

}  // namespace KIVExtensions::ConfigGUI
