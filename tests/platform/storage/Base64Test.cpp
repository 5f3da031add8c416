// Base64 both ways with strict decoding, and the UTF-8 check.
#include <gtest/gtest.h>

#include "platform/storage/Base64.h"
#include "platform/storage/Utf8Validator.h"

using engine::Base64;
using engine::Utf8Validator;

// Runs the codec and the UTF-8 check over tables of literal inputs, so a new case is one more row.
// Encoding is compared with fixed text and that text is decoded back, while damaged input has to
// fail with an error that mentions the listed reason. The UTF-8 rows give the offset at which the
// bad sequence begins.
TEST(Base64Test, KnownVectorsRoundTrip) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"abc", "YWJj"},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xff\xfe\x00", 3), "//4A"},
      {"\xc3\xa9t\xc3\xa9", "w6l0w6k="},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64::Encode(plain), encoded);
    std::string decoded;
    ASSERT_TRUE(Base64::Decode(encoded, decoded)) << encoded;
    EXPECT_EQ(decoded, plain);
  }
}

TEST(Base64Test, StrictDecodeReportsWhatIsWrong) {
  // Stray bits are set bits that the padding leaves unused: in "Zh==", h is 33 = 100001, whose low
  // four bits must be zero, as they are in "Zg==".
  const std::pair<const char*, const char*> cases[] = {
      {"YWJ", "multiple of 4"},         {"YW=j", "padding"},        {"Y===", "padding"},
      {"YWJj\n", "multiple of 4"},      {"YW Jj", "multiple of 4"}, {"YWJ!", "'!'"},
      {"YWJjZA==YWJj", "padding"},      {"Zh==", "stray bits"},     {"Zm9=", "stray bits"},
      {"not base64!", "multiple of 4"},
  };
  for (const auto& [text, reason] : cases) {
    // Starting non-empty shows that a failed decode clears the output.
    std::string out = "stale", error;
    EXPECT_FALSE(Base64::Decode(text, out, &error)) << text;
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
  }
}

TEST(Utf8ValidatorTest, AcceptsWellFormedAndPointsAtTheFirstBadByte) {
  EXPECT_TRUE(Utf8Validator::IsValid(""));
  EXPECT_TRUE(Utf8Validator::IsValid("plain {\"json\":1}"));
  EXPECT_TRUE(Utf8Validator::IsValid("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8f\xb0"));  // é € 🏰
  const std::pair<std::string, size_t> bad[] = {
      {"ab\xff", 2},            // never a UTF-8 byte
      {"a\xc3", 1},             // cut off
      {"\xc0\xaf", 0},          // overlong '/'
      {"x\xed\xa0\x80", 1},     // surrogate
      {"\xf4\x90\x80\x80", 0},  // above U+10FFFF
      {"ok\xe2\x28\xa1", 2},    // bad continuation
  };
  for (const auto& [text, offset] : bad) {
    // Beyond the offsets listed, so an offset left unwritten fails the comparison.
    size_t at = 99;
    EXPECT_FALSE(Utf8Validator::IsValid(text, &at));
    EXPECT_EQ(at, offset);
  }
}
