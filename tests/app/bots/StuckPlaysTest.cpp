// Plays of the shipped levels that once ended neither won nor lost, each
// for its own reason, now end as a player's would:
// - Level_54, seeds 1002 and 1168: the bot tapped an enemy of the entry row
//   under the pause button, the pause held the game and the board never
//   settled;
// - Level_31, seed 5194: every tap of the bot's list failed, because a late
//   step of the last turn had moved the enemies after the list was made,
//   and the bot gave up with a pair of greens still on the board;
// - Level_82, seed 9319: one queue's part of a wave ended while the other's
//   went on, the bot's tap started a turn, and the late queue's end opened
//   the input during it; shown the board before its re-pack (thirteen lone
//   enemies, no tap to take), the bot gave up while the turn went on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/bots/BalanceReport.h"
#include "core/ContentLoader.h"
#include "core/GameContent.h"
#include "core/LevelsConfiguration.h"
#include "platform/storage/Paths.h"
#include "support/ScratchDir.h"

namespace {

struct StuckCase {
  const char* level;
  uint32_t seed;
};

class StuckPlays : public ::testing::TestWithParam<StuckCase> {};

TEST_P(StuckPlays, EndWonOrLost) {
  const StuckCase& c = GetParam();
  std::shared_ptr<GameContent> content =
      ContentLoader::LoadOrThrow(engine::Paths::DefaultResourcesPath());
  const auto& levels = content->Levels->Levels;
  int index = -1;
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i]->Name() == c.level) index = static_cast<int>(i);
  ASSERT_GE(index, 0) << c.level;
  testsupport::ScratchDir data;
  const BalanceReport::Play play = BalanceReport::PlayLevel(
      content, index, c.seed, AutoPlayer::Skill::Greedy, data.Path() + "/play");
  EXPECT_FALSE(play.stuck) << c.level << " seed " << c.seed << ": " << play.problem;
  EXPECT_GT(play.turns, 0);
  EXPECT_EQ(play.problem, "");
}

INSTANTIATE_TEST_SUITE_P(Shipped, StuckPlays,
                         ::testing::Values(StuckCase{"Level_54", 1002}, StuckCase{"Level_54", 1168},
                                           StuckCase{"Level_31", 5194},
                                           StuckCase{"Level_82", 9319}),
                         [](const auto& info) {
                           return std::string(info.param.level) + "_seed_" +
                                  std::to_string(info.param.seed);
                         });

}  // namespace
