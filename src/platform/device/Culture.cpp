/*
 * Maps a locale name to separators and date patterns through two tables, one by language and one
 * by region, and keeps the culture in force in a single slot. Current fills the slot from the
 * environment when it is empty, SetCurrent overwrites it and Reset empties it, so the next Current
 * reads the environment again. A name that no language row matches gives the invariant culture,
 * which is CultureInfo with its default values.
 */
#include "platform/device/Culture.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <optional>

namespace engine {

namespace {

std::optional<CultureInfo>& Slot() {
  static std::optional<CultureInfo> current;
  return current;
}

// Two bytes in UTF-8, which is why separators are strings and not single characters.
constexpr const char* kNoBreakSpace = "\xC2\xA0";

struct LanguageRule {
  const char* language;
  const char* decimalSeparator;
  const char* groupSeparator;
  const char* shortDatePattern;
  const char* longTimePattern;
};

// Separators and short dates of the languages the game's players mostly use.
constexpr LanguageRule kLanguages[] = {
    {"en", ".", ",", "M/d/yyyy", "h:mm:ss tt"},
    {"de", ",", ".", "dd.MM.yyyy", "HH:mm:ss"},
    {"fr", ",", kNoBreakSpace, "dd/MM/yyyy", "HH:mm:ss"},
    {"es", ",", ".", "dd/MM/yyyy", "HH:mm:ss"},
    {"it", ",", ".", "dd/MM/yyyy", "HH:mm:ss"},
    {"pt", ",", ".", "dd/MM/yyyy", "HH:mm:ss"},
    {"nl", ",", ".", "dd-MM-yyyy", "HH:mm:ss"},
    {"ru", ",", kNoBreakSpace, "dd.MM.yyyy", "HH:mm:ss"},
    {"uk", ",", kNoBreakSpace, "dd.MM.yyyy", "HH:mm:ss"},
    {"pl", ",", kNoBreakSpace, "dd.MM.yyyy", "HH:mm:ss"},
    {"cs", ",", kNoBreakSpace, "dd.MM.yyyy", "HH:mm:ss"},
    {"sv", ",", kNoBreakSpace, "yyyy-MM-dd", "HH:mm:ss"},
    {"fi", ",", kNoBreakSpace, "d.M.yyyy", "H.mm.ss"},
    {"nb", ",", kNoBreakSpace, "dd.MM.yyyy", "HH:mm:ss"},
    {"da", ",", ".", "dd-MM-yyyy", "HH:mm:ss"},
    {"tr", ",", ".", "dd.MM.yyyy", "HH:mm:ss"},
    {"ja", ".", ",", "yyyy/MM/dd", "H:mm:ss"},
    {"zh", ".", ",", "yyyy/M/d", "H:mm:ss"},
    {"ko", ".", ",", "yyyy-MM-dd", "HH:mm:ss"},
};

// Countries that write dates differently from their language's default.
struct RegionRule {
  // Compared with the normalised name, so it must be written as "en-GB", not "en_gb".
  const char* name;
  const char* shortDatePattern;
  const char* longTimePattern;
};
constexpr RegionRule kRegions[] = {
    {"en-GB", "dd/MM/yyyy", "HH:mm:ss"}, {"en-AU", "d/MM/yyyy", "h:mm:ss tt"},
    {"en-IE", "dd/MM/yyyy", "HH:mm:ss"}, {"en-CA", "yyyy-MM-dd", "h:mm:ss tt"},
    {"de-CH", "dd.MM.yyyy", "HH:mm:ss"}, {"pt-BR", "dd/MM/yyyy", "HH:mm:ss"},
};

// The first of these variables that is set and not empty.
const char* FirstSet(std::initializer_list<const char*> variables) {
  for (const char* variable : variables) {
    const char* value = std::getenv(variable);
    // A variable set to nothing counts as unset, and the search goes on.
    if (value && value[0] != '\0') return value;
  }
  return nullptr;
}

}  // namespace

// The reference points into the slot: SetCurrent changes what it shows, and it must not be used
// after Reset.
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
  // "pt-BR" gives "pt" and, from position 3, "BR"; "pt" alone gives an empty region.
  std::string region = language.size() < base.size() ? base.substr(language.size() + 1) : "";
  // tolower and toupper are undefined for negative values other than EOF, so each char goes
  // through unsigned char.
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  for (const auto& rule : kLanguages) {
    if (language != rule.language) continue;
    CultureInfo culture;
    culture.name = region.empty() ? language : language + "-" + region;
    culture.decimalSeparator = rule.decimalSeparator;
    culture.groupSeparator = rule.groupSeparator;
    culture.shortDatePattern = rule.shortDatePattern;
    culture.longTimePattern = rule.longTimePattern;
    // Swiss German numbers differ from the German row, and the region table has no fields for
    // separators.
    if (culture.name == "de-CH") culture.groupSeparator = "'", culture.decimalSeparator = ".";
    // "en-CA" keeps the separators of "en" and takes yyyy-MM-dd here; "en-US" has no row and stays
    // as it is.
    for (const auto& r : kRegions)
      if (culture.name == r.name)
        culture.shortDatePattern = r.shortDatePattern, culture.longTimePattern = r.longTimePattern;
    return culture;
  }
  return Invariant();
}

CultureInfo Culture::FromEnvironment() {
  const char* numbers = FirstSet({"LC_ALL", "LC_NUMERIC", "LANG"});
  const char* times = FirstSet({"LC_ALL", "LC_TIME", "LANG"});
  CultureInfo culture = numbers ? FromLocaleName(numbers) : Invariant();
  const CultureInfo dates = times ? FromLocaleName(times) : Invariant();
  // With LC_NUMERIC=de_DE, LANG=en_US and the others unset, the result is named "de-DE" and writes
  // 1,5 but dates as M/d/yyyy.
  culture.shortDatePattern = dates.shortDatePattern;
  culture.longTimePattern = dates.longTimePattern;
  return culture;
}

}  // namespace engine
