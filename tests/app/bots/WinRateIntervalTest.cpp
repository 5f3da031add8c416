// The balance report's error bars: Wilson score intervals of known counts, how
// an interval stands against a band, and how many more starts would settle an
// unclear one.
#include <gtest/gtest.h>

#include "app/bots/WinRateInterval.h"

namespace {

using Verdict = WinRateInterval::Verdict;

TEST(WinRateInterval, KnownCountsHaveTheirWilsonBounds) {
  // The first four are Newcombe's (1998) worked examples of the score
  // interval; the rest bracket the report's own cases (all or none won, few
  // starts, the default 200).
  struct Case {
    int wins, starts;
    double low, high;
  } cases[] = {
      {81, 263, 25.53, 36.62},  {15, 148, 6.24, 16.05},   {0, 20, 0.0, 16.11},
      {1, 29, 0.61, 17.18},     {5, 10, 23.66, 76.34},    {0, 10, 0.0, 27.75},
      {10, 10, 72.25, 100.0},   {1, 1, 20.65, 100.0},     {100, 200, 43.14, 56.86},
      {160, 200, 73.91, 84.95}, {200, 200, 98.12, 100.0}, {950, 1000, 93.47, 96.19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wins) + " of " + std::to_string(c.starts));
    const WinRateInterval interval(c.wins, c.starts);
    EXPECT_NEAR(interval.Rate(), 100.0 * c.wins / c.starts, 1e-9);
    EXPECT_NEAR(interval.Low(), c.low, 0.006);
    EXPECT_NEAR(interval.High(), c.high, 0.006);
    EXPECT_LE(interval.Low(), interval.Rate());
    EXPECT_GE(interval.High(), interval.Rate());
  }
  const WinRateInterval none(0, 0);
  EXPECT_EQ(none.Low(), 0);
  EXPECT_EQ(none.High(), 100);
}

TEST(WinRateInterval, AVerdictReadsTheWholeIntervalAgainstTheBand) {
  struct Case {
    int wins, starts;
    double bandLow, bandHigh;
    Verdict verdict;
  } cases[] = {
      {90, 200, 35, 55, Verdict::OnTarget},    // 38.2-52.0
      {100, 200, 35, 55, Verdict::Unclear},    // 43.1-56.9 crosses 55
      {64, 200, 35, 55, Verdict::Unclear},     // 25.9-38.8 crosses 35
      {50, 200, 35, 55, Verdict::TooHard},     // 19.5-31.5
      {140, 200, 35, 55, Verdict::TooEasy},    // 63.3-76.0
      {200, 200, 95, 100, Verdict::OnTarget},  // 98.1-100: a top edge of 100 holds all
      {4, 10, 35, 55, Verdict::Unclear},       // 16.8-68.7 covers the whole band
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wins) + " of " + std::to_string(c.starts));
    EXPECT_EQ(WinRateInterval(c.wins, c.starts).Against(c.bandLow, c.bandHigh), c.verdict);
  }
}

TEST(WinRateInterval, MoreStartsSettleAnUnclearRateUnlessItSitsOnAnEdge) {
  // 100 of 200 (50 %) against 35-55: at 50 % the interval keeps below 55 from
  // about 369 starts on.
  const WinRateInterval unclear(100, 200);
  const std::optional<int> more = unclear.MoreStartsToSettle(35, 55);
  ASSERT_TRUE(more.has_value());
  EXPECT_GT(*more, 0);
  const double after = 200 + *more;
  EXPECT_EQ(WinRateInterval::OfRate(0.5, after).Against(35, 55), Verdict::OnTarget);
  EXPECT_EQ(WinRateInterval::OfRate(0.5, after - 1).Against(35, 55), Verdict::Unclear);

  // Beyond the band it settles as off target.
  const WinRateInterval justBelow(66, 200);  // 33 %
  const std::optional<int> toSettle = justBelow.MoreStartsToSettle(35, 55);
  ASSERT_TRUE(toSettle.has_value());
  EXPECT_EQ(WinRateInterval::OfRate(0.33, 200 + *toSettle).Against(35, 55), Verdict::TooHard);

  // On the edge itself no number of starts decides.
  EXPECT_FALSE(WinRateInterval(110, 200).MoreStartsToSettle(35, 55).has_value());
  // A settled verdict needs none.
  EXPECT_EQ(WinRateInterval(90, 200).MoreStartsToSettle(35, 55), 0);
}

}  // namespace
