/*
 * Turns floats, 32-bit integers and calendar times into text, and text back into numbers, with
 * separators and date pattern taken from a CultureInfo. Formatting a float gets its shortest
 * digits through the C library and then places the separator itself. Parsing goes the other way:
 * it checks the text against the culture's rules while copying it into a plain string for strtod.
 * Integers ignore the culture. Both parsers trim first and throw unless the rest of the text is
 * used up.
 */
#include "platform/device/CultureFormat.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

const char* kFormatMessage = "Input string was not in a correct format.";

// A fixed set of characters, so the process locale has no say in what is trimmed.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// An empty part must not match: compare would find it everywhere, and a culture without a group
// separator would then see one after each digit. `at` may equal the text's length but not exceed
// it.
bool StartsWith(const std::string& text, size_t at, const std::string& part) {
  return !part.empty() && text.compare(at, part.size(), part) == 0;
}

// The fewest significant digits (1..9) that read back as `value`, in %e form.
std::string ShortestExponential(float value) {
  char buffer[48];
  for (int digits = 1; digits <= 9; ++digits) {
    // %e prints one digit before the point, hence the minus one. Nine significant digits identify
    // any finite float, so the last round reads back exactly at the latest; 0.1f already stops at
    // the first with "1e-01".
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return buffer;
}

}  // namespace

std::string CultureFormat::FormatFloat(float value, const CultureInfo& culture) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Minus zero compares equal to zero, so only the sign bit tells them apart.
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // "d.ddde±XX": split into sign, digits and the decimal exponent.
  const std::string e = ShortestExponential(value);
  const bool negative = e[0] == '-';
  const size_t start = negative ? 1 : 0;
  const size_t ePos = e.find('e');
  std::string digits;
  // Keeping digits only drops the point, whatever character the C library wrote for it.
  for (size_t i = start; i < ePos; ++i)
    if (IsDigit(e[i])) digits += e[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(e.c_str() + ePos + 1);

  std::string out = negative ? "-" : "";
  // 0.0001 has exponent -4 and stays fixed-point, while 0.000015 has -5 and becomes "1.5E-05".
  if (exponent < -4 || exponent >= 15) {
    out += digits[0];
    if (digits.size() > 1) out += culture.decimalSeparator + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + tail;
  }
  if (exponent < 0) {
    // Digits "123" with exponent -3 get two zeros after the separator: 0.00123.
    out += "0" + culture.decimalSeparator + std::string(static_cast<size_t>(-exponent - 1), '0') +
           digits;
  } else if (static_cast<int>(digits.size()) <= exponent + 1) {
    // Whole numbers are filled up with zeros: digits "12" with exponent 3 need four places and
    // give 1200.
    out += digits + std::string(static_cast<size_t>(exponent + 1) - digits.size(), '0');
  } else {
    // The integer part has exponent + 1 digits: "12345" with exponent 2 splits into 123 and 45.
    out += digits.substr(0, static_cast<size_t>(exponent + 1)) + culture.decimalSeparator +
           digits.substr(static_cast<size_t>(exponent + 1));
  }
  return out;
}

float CultureFormat::ParseFloat(const std::string& text, const CultureInfo& culture) {
  const std::string s = Trim(text);
  // A separator that is not the culture's decimal one is refused with the
  // culture's own rule, never skipped: "0,45" in en-US is not 45, and a
  // German tester's "0.45" is not 45 either.
  auto misplaced = [&] {
    return FormatError(
        "'" + s + "' is not a number in " +
        (culture.name.empty() ? std::string("this culture") : culture.name) +
        ": the decimal separator is '" + culture.decimalSeparator + "', and '" +
        (culture.groupSeparator == "\xC2\xA0" ? std::string(" ") : culture.groupSeparator) +
        "' only groups the digits before it in threes");
  };
  // A group separator that is a no-break space also accepts a plain space.
  const bool spaceGroups = culture.groupSeparator == "\xC2\xA0";
  std::string plain;  // the number in the C locale's form
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) plain += s[i++];
  bool anyDigit = false;
  // Group separators stand only where they group: after one to three digits
  // (not starting with 0), then between groups of exactly three.
  bool grouped = false;
  size_t run = 0;  // digits since the start or the last group separator
  char first = 0;
  // Called at each group separator to judge the digits before it, then step over it. "1,234,567"
  // passes; "1234,567" fails because its first run has four digits, and "0,450" because it starts
  // with 0.
  auto group = [&](size_t width) {
    if (grouped ? run != 3 : (run > 3 || first == '0')) throw misplaced();
    grouped = true;
    run = 0;
    i += width;
  };
  while (i < s.size()) {
    if (IsDigit(s[i])) {
      if (!anyDigit) first = s[i];
      plain += s[i++];
      anyDigit = true;
      ++run;
    } else if (anyDigit && StartsWith(s, i, culture.groupSeparator) &&
               culture.groupSeparator != culture.decimalSeparator) {
      group(culture.groupSeparator.size());
    } else if (anyDigit && spaceGroups && s[i] == ' ') {
      // The plain space is one byte, while the no-break space it stands in for is two in UTF-8.
      group(1);
    } else {
      break;
    }
  }
  // No separator follows the last group, so its length is checked here: "12,34" ends with a run of
  // two and is refused.
  if (grouped && run != 3) throw misplaced();
  if (StartsWith(s, i, culture.decimalSeparator)) {
    i += culture.decimalSeparator.size();
    plain += '.';
    while (i < s.size() && IsDigit(s[i])) {
      plain += s[i++];
      anyDigit = true;
    }
  }
  // Digits on one side of the separator are enough, so "5." and ".5" pass with a point as
  // separator, but a lone "." does not.
  if (!anyDigit) throw FormatError(kFormatMessage);
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::string exponent = "e";
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) exponent += s[j++];
    const size_t firstDigit = j;
    while (j < s.size() && IsDigit(s[j])) exponent += s[j++];
    // An exponent mark needs at least one digit after it: "1e" and "1e+" are malformed.
    if (j == firstDigit) throw FormatError(kFormatMessage);
    plain += exponent;
    i = j;
  }
  // A leftover point or comma is probably a separator from another culture, so that error explains
  // the rule; other leftovers get the general message.
  if (i != s.size()) throw(s[i] == '.' || s[i] == ',') ? misplaced() : FormatError(kFormatMessage);
  errno = 0;
  const double parsed = std::strtod(plain.c_str(), nullptr);
  const float value = static_cast<float>(parsed);
  // 1e39 fits a double but turns into infinity as a float, so the test comes after the narrowing.
  // Values too close to zero for a float are not refused.
  if (!std::isfinite(value))
    throw OverflowError("Value was either too large or too small for a Single.");
  return value;
}

std::string CultureFormat::FormatInt(int32_t value) { return std::to_string(value); }

int32_t CultureFormat::ParseInt(const std::string& text) {
  const std::string s = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  // Catches empty text as well as a sign with nothing after it.
  if (i == s.size()) throw FormatError(kFormatMessage);
  int64_t magnitude = 0;
  bool overflow = false;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) throw FormatError(kFormatMessage);
    if (!overflow) {
      magnitude = magnitude * 10 + (s[i] - '0');
      // The limit is one above INT32_MAX, so that -2147483648 gets through. Past it the sum stops
      // growing, which keeps long input from overflowing 64 bits, but the loop goes on: a stray
      // letter further along still makes the text malformed rather than too large.
      if (magnitude > int64_t{INT32_MAX} + 1) overflow = true;
    }
  }
  const int64_t value = negative ? -magnitude : magnitude;
  // Without a minus sign, 2147483648 passes the loop and is refused here.
  if (overflow || value > INT32_MAX || value < INT32_MIN)
    throw OverflowError("Value was either too large or too small for an Int32.");
  return static_cast<int32_t>(value);
}

std::string CultureFormat::FormatDateTime(const std::tm& t, const CultureInfo& culture) {
  const std::string pattern = culture.DateTimePattern();
  std::string out;
  // Pads with zeros up to the width but never cuts: 5 at width 2 gives "05", 12 at width 1 gives
  // "12".
  auto number = [&out](int value, size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    out += digits;
  };
  // Takes the pattern one run of equal characters at a time; the run's length sets the width.
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case 'd':
        number(t.tm_mday, run);
        break;
      case 'M':
        number(t.tm_mon + 1, run);
        break;
      case 'y':
        // One or two letters give the year's last two digits, so 2024 becomes "24"; longer runs
        // give it in full. tm_year counts from 1900.
        number(run <= 2 ? (t.tm_year + 1900) % 100 : t.tm_year + 1900, run <= 2 ? 2 : run);
        break;
      case 'H':
        number(t.tm_hour, run);
        break;
      case 'h':
        // Midnight and noon are both 12 on this clock, and 13 becomes 1.
        number(t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, run);
        break;
      case 'm':
        number(t.tm_min, run);
        break;
      case 's':
        number(t.tm_sec, run);
        break;
      case 't':
        out += t.tm_hour < 12 ? "AM" : "PM";
        break;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

std::tm CultureFormat::ToLocalTime(int64_t unixSeconds) {
  std::tm local{};
  const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace engine
