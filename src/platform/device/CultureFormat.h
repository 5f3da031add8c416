#pragma once
// Numbers and dates written and read the way a culture does: the decimal and
// group separators, and the default date-and-time pattern. Parse failures
// throw FormatError (malformed text) or OverflowError (outside the type).
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>

#include "platform/device/Culture.h"

namespace engine {

struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct OverflowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class CultureFormat {
 public:
  // The general format: the fewest digits that read back as the same float,
  // fixed-point unless the exponent is below -4 or at least 15 ("1E+15",
  // "1E-05"), with the culture's decimal separator and no group separators.
  static std::string FormatFloat(float value, const CultureInfo& culture = Culture::Current());
  // Leading and trailing white space, a leading sign, digits with the
  // culture's group separators, its decimal separator, an exponent. Values
  // beyond the float range and the words for infinity and NaN are refused.
  // A group separator must group (1-3 digits, then threes, before the
  // decimals) and a point or comma that is not the decimal separator is
  // refused, with a FormatError that names the culture's separators.
  static float ParseFloat(const std::string& text, const CultureInfo& culture = Culture::Current());

  static std::string FormatInt(int32_t value);
  // White space around, a leading sign, digits; nothing else. 32-bit range.
  static int32_t ParseInt(const std::string& text);

  // A local time in the culture's default date-and-time pattern (d, dd, M, MM,
  // yy, yyyy, h, hh, H, HH, m, mm, s, ss, tt; other characters as they stand).
  static std::string FormatDateTime(const std::tm& local,
                                    const CultureInfo& culture = Culture::Current());
  // Seconds since 1970 (UTC) as the device's local time.
  static std::tm ToLocalTime(int64_t unixSeconds);
};

}  // namespace engine
