// The pace bench's watch on a real turn: it times the first hit from the
// arrows' flight, the open input after the wave, and a level's run-in, and
// counts only the taps that started a turn.
#include <gtest/gtest.h>

#include <memory>

#include "app/bots/PaceWatch.h"
#include "support/TurnHarness.h"

namespace {

using testsupport::TurnHarness;

constexpr double kFrame = 1.0 / 60.0;

// Frames, each followed by the watch's look, until input is open again.
void RunUntilOpen(TurnHarness& h, PaceWatch& pace) {
  for (int frame = 0; frame < 600; ++frame) {
    h.Frames(1);
    pace.AfterFrame();
    if (h.Watch().Settled()) return;
  }
  ADD_FAILURE() << "input never opened";
}

TEST(PaceWatchTest, ATurnIsTimedFromItsTapToItsFirstHitAndToTheNextOpenInput) {
  TurnHarness h;
  const int level = h.AddLevel("Pace", 3, 4, 2);
  h.WriteProgress(
      TurnHarness::Resume(level, "Pace", {"nr nr nb", "nr nb ny", ".. .. ..", ".. .. .."}));
  h.Start();
  ASSERT_TRUE(h.Settle());
  PaceWatch pace(h.Watch());

  EXPECT_FALSE(h.TapCell(2, 2)) << "a lone enemy";
  pace.AfterFrame();
  EXPECT_TRUE(pace.Turns().empty()) << "a refused tap is no turn";

  ASSERT_TRUE(h.TapCell(0, 3));
  RunUntilOpen(h, pace);
  ASSERT_EQ(pace.Turns().size(), 1u);
  const PaceWatch::Turn& turn = pace.Turns()[0];
  EXPECT_EQ(turn.cluster, 3);
  EXPECT_EQ(turn.combo, 3);
  ASSERT_TRUE(turn.firstHit.has_value());
  // The arrows fly their time and land within the next two frames.
  const double flight = h.content->Gameplay->FlyightDuration;
  EXPECT_GE(*turn.firstHit, flight - 1e-6);
  EXPECT_LE(*turn.firstHit, flight + 2 * kFrame + 1e-6);
  ASSERT_TRUE(turn.inputOpen.has_value());
  EXPECT_GT(*turn.inputOpen, *turn.firstHit);
  // The board handed back is one board state; a resumed level has no run-in.
  EXPECT_EQ(pace.BoardStates(), 1);
  EXPECT_EQ(pace.BoardsWithModifier(), 0);
  EXPECT_TRUE(pace.RunIns().empty());
}

TEST(PaceWatchTest, ALevelsRunInLastsFromItsStartToItsFirstOpenInput) {
  TurnHarness h;
  const int level = h.AddLevel("Pace", 3, 4, 2);
  h.WriteProgress(TurnHarness::Fresh(level));
  h.Start();
  PaceWatch pace(h.Watch());
  RunUntilOpen(h, pace);
  ASSERT_EQ(pace.RunIns().size(), 1u);
  EXPECT_EQ(pace.RunIns()[0].level, "Pace");
  EXPECT_NEAR(pace.RunIns()[0].seconds, h.Watch().LevelSeconds(), kFrame);
  EXPECT_GT(pace.RunIns()[0].seconds, 0.0);
  EXPECT_EQ(pace.BoardStates(), 1);
}

}  // namespace
