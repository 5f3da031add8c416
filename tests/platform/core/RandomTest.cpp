// The shared random source: a seed gives the same numbers with every standard
// library (these values are also checked when the tests run in the web build),
// integer draws carry no modulo bias, float draws stay in their closed range.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/core/Random.h"

using engine::Random;

namespace {

TEST(RandomTest, ASeedGivesTheSameDrawsEverywhere) {
  Random::InitState(1);
  std::vector<int> small, wide;
  for (int i = 0; i < 8; ++i) small.push_back(Random::Range(0, 7));
  for (int i = 0; i < 4; ++i) wide.push_back(Random::Range(-1000000, 1000000));
  EXPECT_EQ(small, (std::vector<int>{0, 3, 4, 3, 3, 6, 0, 5}));
  EXPECT_EQ(wide, (std::vector<int>{-688241, 994432, -408752, 301249}));
  const float expected[] = {-1.06869888f, -0.0604462624f, -0.272196293f, 1.34873009f};
  for (float e : expected) EXPECT_FLOAT_EQ(Random::Range(-2.0f, 3.0f), e);
}

TEST(RandomTest, IntegerDrawsHaveNoModuloBias) {
  // A span of three quarters of the words: taking a word modulo the span would
  // put half of all draws into the lowest third.
  Random::InitState(7);
  const int min = INT_MIN;
  const int max = static_cast<int>(static_cast<long long>(INT_MIN) + 3LL * (1LL << 30));
  int lowThird = 0;
  const int draws = 6000;
  for (int i = 0; i < draws; ++i) {
    const int v = Random::Range(min, max);
    ASSERT_GE(v, min);
    ASSERT_LT(v, max);
    if (v < INT_MIN + (1 << 30)) ++lowThird;
  }
  EXPECT_NEAR(static_cast<double>(lowThird) / draws, 1.0 / 3.0, 0.03);
}

TEST(RandomTest, RangesAtTheirEdges) {
  struct Case {
    int min, max;
  };
  for (Case c : {Case{5, 5}, Case{5, 2}, Case{3, 4}}) {
    EXPECT_EQ(Random::Range(c.min, c.max), c.min) << c.min << ".." << c.max;
  }
  for (int i = 0; i < 1000; ++i) {
    const int full = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(full, INT_MAX);
    const float f = Random::Range(0.1f, 0.7f);
    EXPECT_GE(f, 0.1f);
    EXPECT_LE(f, 0.7f);
  }
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
