#pragma once
// The user's culture: how numbers and dates are written. Taken from the
// environment on first use (numbers from LC_ALL, then LC_NUMERIC, then LANG;
// dates and times from LC_ALL, then LC_TIME, then LANG); tests set it. Only the
// separators and the date and time patterns are known here, for the common
// languages; anything else is the invariant culture.
#include <string>

namespace engine {

struct CultureInfo {
  std::string name;  // "de-DE"; empty for the invariant culture
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
  std::string shortDatePattern = "MM/dd/yyyy";  // d, M, y as in the usual patterns
  std::string longTimePattern = "HH:mm:ss";     // H, h, m, s, tt as in the usual patterns

  // The default date-and-time pattern: the short date, a space, the long time.
  std::string DateTimePattern() const { return shortDatePattern + " " + longTimePattern; }
};

class Culture {
 public:
  static const CultureInfo& Current();
  static void SetCurrent(const CultureInfo& culture);
  // Back to the environment's culture.
  static void Reset();

  static CultureInfo Invariant();
  // From a locale name: "de_DE.UTF-8", "fr_FR", "en_US@euro", "pt-BR", "C".
  static CultureInfo FromLocaleName(const std::string& locale);
  static CultureInfo FromEnvironment();
};

}  // namespace engine
