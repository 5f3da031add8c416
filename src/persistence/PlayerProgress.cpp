/*
 * Keeps the arithmetic of the progress record within its limits: coins, win counters, stars and
 * the quit date rebuilt from minutes.
 */
#include "persistence/PlayerProgress.h"

#include <algorithm>
#include <cmath>
#include <limits>

PlayerProgress::DateTime PlayerProgress::ZeroDate() {
  using namespace std::chrono;
  return DateTime(local_days(year(1) / January / 1).time_since_epoch());
}

void PlayerProgress::FillData() {
  using namespace std::chrono;
  // Minutes to microseconds: 1.5 becomes 90,000,000.
  double micros = appQuitTime * 60.0 * 1e6;
  // A stored time far outside any calendar (or not a number) falls back to the zero date.
  if (!std::isfinite(micros) || std::fabs(micros) > 1e18) micros = 0;
  appQuitDateTime = ZeroDate() + microseconds(static_cast<int64_t>(std::llround(micros)));
}

void PlayerProgress::AddCoins(int32_t newCoins) {
  // Summed in 64 bits, so 2147483647 plus 1 is clamped to the maximum and does not overflow.
  int64_t sum = int64_t(currency) + newCoins;
  currency = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

void PlayerProgress::SpendCoins(int32_t coins) {
  // Spending 50 from 30 gives -20, which is clamped to 0.
  int64_t left = int64_t(currency) - coins;
  currency =
      static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::numeric_limits<int32_t>::max()));
}

void PlayerProgress::CountLevelWon() {
  // Capped before adding: at 1000000000 the min gives 999999999, and adding one returns to the
  // cap.
  Level = std::min(Level, MAX_LEVEL - 1) + 1;
  globalLevelDoneCount = std::min(globalLevelDoneCount, MAX_LEVEL - 1) + 1;
}

int32_t PlayerProgress::RecordStars(const std::string& level, int32_t stars) {
  // A new level starts at 0 here, and the clamp raises it to at least 1.
  int32_t& best = BestStars[level];
  best = std::max(best, std::clamp(stars, 1, 3));
  return best;
}

int32_t PlayerProgress::StarsOf(const std::string& level) const {
  auto it = BestStars.find(level);
  return it == BestStars.end() ? 0 : it->second;
}

bool PlayerProgress::WasIntroduced(const std::string& thing) const {
  return std::find(Introduced.begin(), Introduced.end(), thing) != Introduced.end();
}

bool PlayerProgress::Introduce(const std::string& thing) {
  if (WasIntroduced(thing)) return false;
  Introduced.push_back(thing);
  return true;
}
