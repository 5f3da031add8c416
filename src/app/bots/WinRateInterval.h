#pragma once
// A win rate measured on a number of starts, with its 95 % Wilson score
// interval: the range the level's true rate lies in with 95 % confidence.
// Unlike the plain p ± 1.96·√(p(1−p)/n), it stays inside 0–100 % and does not
// shrink to nothing at 0 or n wins, which the curve's easy levels often have.
// All values are in per cent.
#include <optional>

class WinRateInterval {
 public:
  // The normal quantile of a two-sided 95 % interval.
  static constexpr double Z95 = 1.959963984540054;

  // How an interval stands against a band [low, high].
  enum class Verdict { OnTarget, Unclear, TooHard, TooEasy };

  WinRateInterval() = default;
  // `wins` of `starts`; 0 starts give the whole range 0–100.
  WinRateInterval(int wins, int starts);

  double Rate() const { return rate_; }
  double Low() const { return low_; }
  double High() const { return high_; }

  // On target when the whole interval lies in the band; too hard or too easy
  // when it lies wholly below or above it; unclear when it straddles an edge.
  Verdict Against(double bandLow, double bandHigh) const;

  // For an unclear verdict: how many more starts, at the rate seen so far,
  // would narrow the interval off the band's edges. None when the rate sits
  // on an edge (no number of starts settles it) or more than a million are
  // needed; 0 when the verdict is already settled.
  std::optional<int> MoreStartsToSettle(double bandLow, double bandHigh) const;

  // The interval of a rate (0–1) measured on `starts` starts (any positive
  // real number), in per cent.
  static WinRateInterval OfRate(double rate, double starts);

 private:
  double rate_ = 0, low_ = 0, high_ = 100;
  double starts_ = 0;
};
