// The console's value records: the first byte picks the kind, the rest is
// the record's text. Parsing gives a value of that kind or RecordError, and
// a parsed value writes back to a record that parses to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devconsole/ValueRecord.h"

using namespace KIVExtensions::ConfigGUI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TunableKind kind = static_cast<TunableKind>(data[0] % 8);  // every kind but Other
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  TunableValue value;
  try {
    value = ValueRecord::Parse(kind, text, "fuzz");
  } catch (const RecordError&) {
    return 0;
  }
  if (value.HasValue() && value.Kind() != kind) std::abort();
  if (!value.HasValue()) return 0;
  const std::string json = ValueRecord::ToJson(value);
  if (ValueRecord::ToJson(ValueRecord::Parse(kind, json, "again")) != json) std::abort();
  return 0;
}
