// Numbers and dates written and read the culture's way.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/device/Culture.h"
#include "platform/device/CultureFormat.h"

using engine::Culture;
using engine::CultureFormat;

namespace {

// Plain digits are used from 0.0001 up, while 1e-5 and 1e15 switch to an exponent of at least two
// digits. No thousands are grouped, so the cultures differ only in the decimal separator. Floats
// near 123456792 lie 8 apart, so the shorter 123456790 still reads back as the same value.
TEST(CultureFormatTest, FloatsShowInTheGeneralFormatWithTheCulturesSeparator) {
  const auto invariant = Culture::Invariant();
  const auto german = Culture::FromLocaleName("de_DE.UTF-8");
  struct Case {
    float value;
    const char* invariant;
    const char* german;
  };
  const Case cases[] = {
      {0.5f, "0.5", "0,5"},
      {1.5f, "1.5", "1,5"},
      {1000.0f, "1000", "1000"},
      {-2.25f, "-2.25", "-2,25"},
      {0.1f, "0.1", "0,1"},
      {1e-5f, "1E-05", "1E-05"},
      {0.0001f, "0.0001", "0,0001"},
      {1e15f, "1E+15", "1E+15"},
      {123456792.0f, "123456790", "123456790"},
      {0.0f, "0", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CultureFormat::FormatFloat(c.value, invariant), c.invariant);
    EXPECT_EQ(CultureFormat::FormatFloat(c.value, german), c.german);
  }
}

TEST(CultureFormatTest, FloatTextIsReadUnderTheCulture) {
  const auto invariant = Culture::Invariant();
  const auto german = Culture::FromLocaleName("de_DE");
  const auto french = Culture::FromLocaleName("fr_FR");
  struct Case {
    const char* text;
    const engine::CultureInfo* culture;
    float value;
  };
  // The same character changes its role with the culture: "1.000" is a thousand in German, where
  // the dot groups, and ',' groups in the invariant culture. Every expected value is exact as a
  // float, so plain equality is enough.
  const Case cases[] = {
      {"0,5", &german, 0.5f},
      {"1.000", &german, 1000.0f},
      {"1.000,25", &german, 1000.25f},
      {"1e3", &invariant, 1000.0f},
      {"12.345.678", &german, 12345678.0f},
      {"1,000,000.5", &invariant, 1000000.5f},
      {" -2.5 ", &invariant, -2.5f},
      {"+7", &invariant, 7.0f},
      {"1,234.5", &invariant, 1234.5f},
      {"1 234,5", &french, 1234.5f},
      {".5", &invariant, 0.5f},
      {"2.5E-1", &invariant, 0.25f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CultureFormat::ParseFloat(c.text, *c.culture), c.value) << c.text;
  // Blank text, a second decimal point, an exponent without digits and a doubled sign are all
  // format errors, and so are the names of the special values.
  for (const char* bad : {"", "  ", "abc", "1.2.3", "1e", "--1", "NaN", "Infinity", "1,5x"})
    EXPECT_THROW(CultureFormat::ParseFloat(bad, invariant), engine::FormatError) << bad;
  // Well formed but past the largest float, about 3.4e38, so the error is a different one.
  EXPECT_THROW(CultureFormat::ParseFloat("1e39", invariant), engine::OverflowError);
}

// A separator where the culture has none is refused with the culture's rule,
// never skipped: "0,45" in en-US and a German "0.45" used to read as 45.
TEST(CultureFormatTest, ASeparatorThatIsNotTheCulturesIsRefusedAndNamed) {
  const auto american = Culture::FromLocaleName("en_US.UTF-8");
  const auto german = Culture::FromLocaleName("de_DE.UTF-8");
  const auto french = Culture::FromLocaleName("fr_FR.UTF-8");
  struct Case {
    const char* text;
    const engine::CultureInfo* culture;
    const char* says;
  };
  // Grouping has to be regular to be accepted. "1,23,456" has a group of two digits, "1234,567"
  // has four digits before its first separator, and "1,000.5,5" groups after the decimal point.
  // "0,450" does end in three digits, but its leading zero group gets it refused, so it can't pass
  // for 450.
  const Case cases[] = {
      {"0,45", &american, "the decimal separator is '.', and ',' only groups"},
      {"1,5", &american, "en-US"},
      {"1,23,456", &american, "groups"},
      {"1234,567", &american, "groups"},
      {"0,450", &american, "groups"},
      {"1,000.5,5", &american, "groups"},
      {"0.45", &german, "the decimal separator is ',', and '.' only groups"},
      {"1.5", &german, "de-DE"},
      {"2,5.5", &german, "groups"},
      {"0.45", &french, "the decimal separator is ','"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.culture->name);
    // Caught by hand because the message is checked as well: it must hold the expected part of the
    // rule or the culture's name, and quote the text that was refused.
    try {
      const float read = CultureFormat::ParseFloat(c.text, *c.culture);
      ADD_FAILURE() << "read as " << read;
    } catch (const engine::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
    }
  }
}

TEST(CultureFormatTest, IntegersTakeSignAndDigitsInThe32BitRange) {
  struct Case {
    const char* text;
    int64_t value;  // past the range: OverflowError
  };
  const Case good[] = {
      {"0", 0}, {" 42 ", 42}, {"-2147483648", INT32_MIN}, {"+2147483647", INT32_MAX}};
  for (const Case& c : good) EXPECT_EQ(CultureFormat::ParseInt(c.text), c.value) << c.text;
  // One past each end of the range, then a number too long even for 64 bits, which must still
  // count as overflow.
  for (const char* text : {"2147483648", "-2147483649", "99999999999999999999"})
    EXPECT_THROW(CultureFormat::ParseInt(text), engine::OverflowError) << text;
  // "1.5", "1,000" and "1e3" are fine for ParseFloat in the invariant culture, but integers take
  // no separator and no exponent.
  for (const char* text : {"", "-", "1.5", "1,000", "1e3", "12a"})
    EXPECT_THROW(CultureFormat::ParseInt(text), engine::FormatError) << text;
}

// Day 4 and month 3 differ, so a swapped order shows: 3/4 in en_US, 04/03 in en_GB. The padding
// with zeros is part of the pattern too.
TEST(CultureFormatTest, DatesUseTheCulturesDefaultDateAndTimePattern) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  // Months count from 0 in std::tm, so 2 is March.
  t.tm_mon = 2;
  t.tm_mday = 4;
  t.tm_hour = 15;
  t.tm_min = 7;
  t.tm_sec = 9;
  struct Case {
    const char* locale;
    const char* shown;
  };
  const Case cases[] = {
      {"C", "03/04/2026 15:07:09"},     {"en_US", "3/4/2026 3:07:09 PM"},
      {"en_GB", "04/03/2026 15:07:09"}, {"de_DE", "04.03.2026 15:07:09"},
      {"ja_JP", "2026/03/04 15:07:09"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CultureFormat::FormatDateTime(t, Culture::FromLocaleName(c.locale)), c.shown)
        << c.locale;
  // Midnight is hour 0, which a 12-hour clock shows as 12 AM.
  t.tm_hour = 0;
  EXPECT_EQ(CultureFormat::FormatDateTime(t, Culture::FromLocaleName("en_US")),
            "3/4/2026 12:07:09 AM");
}

}  // namespace
