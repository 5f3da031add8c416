#pragma once
// A moment as stored in the captured log: the count of 100-nanosecond ticks
// since 1601-01-01 00:00:00 UTC (the file-time count).
#include <chrono>
#include <cstdint>
#include <ratio>

namespace KIVExtensions::ConfigGUI {

struct JsonDateTime {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
  // A UTC date-time with the precision and range of the count (system_clock's
  // own nanoseconds cannot reach back to 1601).
  using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;
  // Ticks from 1601-01-01 to 1970-01-01.
  static constexpr int64_t UNIX_EPOCH_TICKS = 116444736000000000;

  int64_t value = 0;

  JsonDateTime() = default;
  explicit JsonDateTime(int64_t ticks) : value(ticks) {}

  static JsonDateTime FromDateTime(DateTime date) {
    return JsonDateTime(date.time_since_epoch().count() + UNIX_EPOCH_TICKS);
  }
  DateTime ToDateTime() const { return DateTime(Ticks(value - UNIX_EPOCH_TICKS)); }
  static JsonDateTime Now() {
    return FromDateTime(std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now()));
  }

  bool operator==(const JsonDateTime&) const = default;
};

}  // namespace KIVExtensions::ConfigGUI
