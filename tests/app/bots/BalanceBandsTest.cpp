// The curve's design as the balance report checks it: where each kind of
// level's band lies for each bot, along a curve of 120 levels.
#include <gtest/gtest.h>

#include "app/bots/BalanceReport.h"

namespace {

using Skill = AutoPlayer::Skill;

BalanceReport::Row At(int index, bool hard = false, bool afterHard = false) {
  BalanceReport::Row row;
  row.index = index;
  row.levelCount = 120;
  row.hard = hard;
  row.afterHard = afterHard;
  return row;
}

TEST(BalanceBands, ASawtoothOnAFallingTrendForTheCasualPlayerAndDangerForTheSkilledOne) {
  struct Case {
    const char* what;
    Skill bot;
    BalanceReport::Row row;
    double low, high;
  } cases[] = {
      {"a learning level", Skill::Greedy, At(0), 95, 100},
      {"the first usual level after them", Skill::Greedy, At(5), 76, 100},
      {"the last usual level", Skill::Greedy, At(119), 54, 78},
      {"a breather sits above the trend", Skill::Greedy, At(10, false, true), 81, 100},
      {"the first hard level", Skill::Greedy, At(9, true), 38, 62},
      {"the last hard level", Skill::Greedy, At(119, true), 26, 50},
      {"skilled, a usual level", Skill::Skilled, At(60), 90, 100},
      {"skilled, a hard level before level 20", Skill::Skilled, At(14, true), 70, 100},
      {"skilled, hard level 20", Skill::Skilled, At(19, true), 70, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [low, high] = BalanceReport::Target(c.bot, c.row);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
  }
  // The trend falls all the way, and every hard band lies below the usual one.
  for (int i = 6; i < 120; ++i) {
    EXPECT_LT(BalanceReport::UsualCentre(i, 120), BalanceReport::UsualCentre(i - 1, 120));
    EXPECT_LT(BalanceReport::HardCentre(i, 120), BalanceReport::UsualCentre(i, 120) - 20);
  }
}

}  // namespace
