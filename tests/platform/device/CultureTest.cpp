// The culture read from locale names and the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Culture.h"

using engine::Culture;

// Checks that locale names turn into separators and date patterns, and that the current culture
// comes from environment variables unless one is set by hand. The first test is a plain table of
// conversions; the second changes process-wide state, the environment and the current culture, so
// it saves, resets and restores in a fixed order.
TEST(CultureTest, LocaleNamesGiveSeparatorsAndDates) {
  struct Case {
    const char* locale;
    const char* name;
    const char* decimal;
    const char* group;
    const char* date;
  };
  // Encoding and modifier suffixes drop out and case is normalised: "de_DE.UTF-8@euro" gives
  // "de-DE", "pt-br" gives "pt-BR". "C", "POSIX" and an unknown locale share one nameless culture,
  // whose padded MM/dd/yyyy differs from en-US.
  const Case cases[] = {
      {"en_US.UTF-8", "en-US", ".", ",", "M/d/yyyy"},
      {"en_GB", "en-GB", ".", ",", "dd/MM/yyyy"},
      {"de_DE.UTF-8@euro", "de-DE", ",", ".", "dd.MM.yyyy"},
      {"de_CH", "de-CH", ".", "'", "dd.MM.yyyy"},
      {"fr_FR", "fr-FR", ",", "\xC2\xA0", "dd/MM/yyyy"},
      {"pt-br", "pt-BR", ",", ".", "dd/MM/yyyy"},
      {"C", "", ".", ",", "MM/dd/yyyy"},
      {"POSIX", "", ".", ",", "MM/dd/yyyy"},
      {"xx_YY", "", ".", ",", "MM/dd/yyyy"},
  };
  for (const Case& c : cases) {
    auto culture = Culture::FromLocaleName(c.locale);
    EXPECT_EQ(culture.name, c.name) << c.locale;
    EXPECT_EQ(culture.decimalSeparator, c.decimal) << c.locale;
    EXPECT_EQ(culture.groupSeparator, c.group) << c.locale;
    EXPECT_EQ(culture.shortDatePattern, c.date) << c.locale;
  }
}

TEST(CultureTest, EnvironmentOrderAndOverride) {
  // Put the machine's locale back afterwards.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(name);
    // Copied into a string because later setenv calls may invalidate getenv's pointer; nullopt
    // keeps an unset variable distinct from an empty one.
    saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  setenv("LC_ALL", "", 1);
  setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
  setenv("LC_TIME", "en_GB.UTF-8", 1);
  setenv("LANG", "en_US.UTF-8", 1);
  Culture::Reset();
  EXPECT_EQ(Culture::Current().decimalSeparator,
            ",");  // LC_NUMERIC before LANG; empty LC_ALL skipped
  // Dates follow LC_TIME, numbers LC_NUMERIC.
  EXPECT_EQ(Culture::Current().DateTimePattern(), "dd/MM/yyyy HH:mm:ss");
  unsetenv("LC_TIME");

  auto french = Culture::FromLocaleName("fr_FR");
  Culture::SetCurrent(french);
  EXPECT_EQ(Culture::Current().name, "fr-FR");
  // With both specific variables gone and LC_ALL still empty, LANG decides once Reset drops the
  // French override.
  unsetenv("LC_NUMERIC");
  Culture::Reset();
  EXPECT_EQ(Culture::Current().name, "en-US");
  // The checks above are EXPECTs, which continue after a failure, so this restore still runs.
  for (const auto& [name, value] : saved) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  Culture::Reset();
}
