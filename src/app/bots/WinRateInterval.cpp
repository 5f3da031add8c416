#include "app/bots/WinRateInterval.h"

#include <algorithm>
#include <cmath>

WinRateInterval::WinRateInterval(int wins, int starts) {
  if (starts > 0) *this = OfRate(static_cast<double>(wins) / starts, starts);
}

WinRateInterval WinRateInterval::OfRate(double p, double n) {
  WinRateInterval interval;
  if (n <= 0) return interval;
  const double z2 = Z95 * Z95;
  const double denominator = 1 + z2 / n;
  const double centre = (p + z2 / (2 * n)) / denominator;
  const double half = Z95 / denominator * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  interval.rate_ = 100 * p;
  // At 0 or all wins a bound meets the rate; rounding must not put it beyond.
  interval.low_ = std::min(interval.rate_, 100 * std::max(0.0, centre - half));
  interval.high_ = std::max(interval.rate_, 100 * std::min(1.0, centre + half));
  interval.starts_ = n;
  return interval;
}

WinRateInterval::Verdict WinRateInterval::Against(double bandLow, double bandHigh) const {
  // A hair of slack: a bound computed as 100.0000000001 is still 100.
  constexpr double SLACK = 1e-9;
  if (low_ >= bandLow - SLACK && high_ <= bandHigh + SLACK) return Verdict::OnTarget;
  if (high_ < bandLow - SLACK) return Verdict::TooHard;
  if (low_ > bandHigh + SLACK) return Verdict::TooEasy;
  return Verdict::Unclear;
}

std::optional<int> WinRateInterval::MoreStartsToSettle(double bandLow, double bandHigh) const {
  if (Against(bandLow, bandHigh) != Verdict::Unclear) return 0;
  constexpr double MOST = 1e6;
  const double p = rate_ / 100;
  auto settled = [&](double n) {
    return OfRate(p, n).Against(bandLow, bandHigh) != Verdict::Unclear;
  };
  // The interval narrows as the starts grow: double until settled, then halve the gap.
  double below = std::max(starts_, 1.0), above = below;
  while (!settled(above)) {
    below = above;
    above *= 2;
    if (above > MOST) return std::nullopt;
  }
  while (above - below > 1) {
    const double middle = std::floor((below + above) / 2);
    (settled(middle) ? above : below) = middle;
  }
  return static_cast<int>(std::ceil(above - starts_));
}
