#include "platform/device/Culture.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

std::optional<CultureInfo>& Slot() {
  static std::optional<CultureInfo> current;
  return current;
}

constexpr const char* kNoBreakSpace = "\xC2\xA0";

struct LanguageRule {
  const char* language;
  const char* decimalSeparator;
  const char* groupSeparator;
  const char* shortDatePattern;
};

// Separators and short dates of the languages the game's players mostly use.
constexpr LanguageRule kLanguages[] = {
    {"en", ".", ",", "M/d/yyyy"},
    {"de", ",", ".", "dd.MM.yyyy"},
    {"fr", ",", kNoBreakSpace, "dd/MM/yyyy"},
    {"es", ",", ".", "dd/MM/yyyy"},
    {"it", ",", ".", "dd/MM/yyyy"},
    {"pt", ",", ".", "dd/MM/yyyy"},
    {"nl", ",", ".", "dd-MM-yyyy"},
    {"ru", ",", kNoBreakSpace, "dd.MM.yyyy"},
    {"uk", ",", kNoBreakSpace, "dd.MM.yyyy"},
    {"pl", ",", kNoBreakSpace, "dd.MM.yyyy"},
    {"cs", ",", kNoBreakSpace, "dd.MM.yyyy"},
    {"sv", ",", kNoBreakSpace, "yyyy-MM-dd"},
    {"fi", ",", kNoBreakSpace, "d.M.yyyy"},
    {"nb", ",", kNoBreakSpace, "dd.MM.yyyy"},
    {"da", ",", ".", "dd-MM-yyyy"},
    {"tr", ",", ".", "dd.MM.yyyy"},
    {"ja", ".", ",", "yyyy/MM/dd"},
    {"zh", ".", ",", "yyyy/M/d"},
    {"ko", ".", ",", "yyyy-MM-dd"},
};

// Countries that write dates differently from their language's default.
struct RegionRule {
  const char* name;
  const char* shortDatePattern;
};
constexpr RegionRule kRegions[] = {
    {"en-GB", "dd/MM/yyyy"}, {"en-AU", "d/MM/yyyy"},  {"en-IE", "dd/MM/yyyy"},
    {"en-CA", "yyyy-MM-dd"}, {"de-CH", "dd.MM.yyyy"}, {"pt-BR", "dd/MM/yyyy"},
};

}  // namespace

const CultureInfo& Culture::Current() {
  auto& slot = Slot();
  if (!slot) slot = FromEnvironment();
  return *slot;
}

void Culture::SetCurrent(const CultureInfo& culture) { Slot() = culture; }

void Culture::Reset() { Slot().reset(); }

CultureInfo Culture::Invariant() { return CultureInfo{}; }

CultureInfo Culture::FromLocaleName(const std::string& locale) {
  // Strip the encoding and modifier: "de_DE.UTF-8@euro" → "de_DE".
  std::string base = locale.substr(0, locale.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return Invariant();
  std::string language = base.substr(0, base.find_first_of("_-"));
  std::string region = language.size() < base.size() ? base.substr(language.size() + 1) : "";
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  for (const auto& rule : kLanguages) {
    if (language != rule.language) continue;
    CultureInfo culture;
    culture.name = region.empty() ? language : language + "-" + region;
    culture.decimalSeparator = rule.decimalSeparator;
    culture.groupSeparator = rule.groupSeparator;
    culture.shortDatePattern = rule.shortDatePattern;
    if (culture.name == "de-CH") culture.groupSeparator = "'", culture.decimalSeparator = ".";
    for (const auto& r : kRegions)
      if (culture.name == r.name) culture.shortDatePattern = r.shortDatePattern;
    return culture;
  }
  return Invariant();
}

CultureInfo Culture::FromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && value[0] != '\0') return FromLocaleName(value);
  }
  return Invariant();
}

}  // namespace engine
