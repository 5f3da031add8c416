// The stored log's restore: any text is either a log, or damage reported as
// std::runtime_error; the salvage of damaged text keeps entries that are
// themselves whole logs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "diagnostics/LogSave.h"

using KIVExtensions::ConfigGUI::LogSave;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto logs = LogSave::Parse(text, "fuzz");
    (void)logs;
  } catch (const std::runtime_error&) {
    for (const auto& log : LogSave::Salvage(text)) {
      // What is kept must write back to an entry that reads again.
      auto again = LogSave::Parse("{\"Logs\":[" + log.ToJson() + "]}", "salvaged");
      if (again.size() != 1 || again[0].LogString != log.LogString) std::abort();
    }
  }
  return 0;
}
