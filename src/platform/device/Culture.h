#pragma once
// The user's culture: how numbers and dates are written. Taken from the
// environment (LC_ALL, then LC_NUMERIC, then LANG) on first use; tests set it.
// Only the separators and the short date pattern are known here, for the
// common languages; anything else is the invariant culture.
#include <string>

namespace engine {

struct CultureInfo {
  std::string name;  // "de-DE"; empty for the invariant culture
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
  std::string shortDatePattern = "MM/dd/yyyy";  // d, M, y as in the usual patterns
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
