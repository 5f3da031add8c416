// When the data folder is copied to lasting storage: never before the first
// load, a save at once, appends within the delay of the first one, one copy at
// a time with the changes made meanwhile copied after it, a failure retried.
#include <gtest/gtest.h>

#include "platform/storage/SyncSchedule.h"

using engine::Files;
using engine::SyncSchedule;

namespace {

constexpr auto Replaced = Files::Change::Replaced;
constexpr auto Appended = Files::Change::Appended;

TEST(SyncScheduleTest, NothingIsCopiedBeforeTheFirstLoadHasFinished) {
  SyncSchedule s(2.0);
  s.Changed(Replaced, 0);
  s.Flush(0);
  EXPECT_FALSE(s.Start(10)) << "a copy now would delete what the load has not brought yet";
  s.Loaded();
  EXPECT_TRUE(s.Start(10));
  EXPECT_EQ(s.CopiesStarted(), 1);
}

TEST(SyncScheduleTest, ASaveIsCopiedAtOnceAppendsWithinTheDelayOfTheFirst) {
  SyncSchedule s(2.0);
  s.Loaded();
  s.Changed(Replaced, 5.0);
  EXPECT_TRUE(s.Start(5.0));
  s.Finished(true, 5.1);
  EXPECT_FALSE(s.Pending());

  // Later appends do not push the first one's copy back.
  s.Changed(Appended, 6.0);
  s.Changed(Appended, 7.5);
  EXPECT_FALSE(s.Start(7.9));
  EXPECT_TRUE(s.Start(8.0));
  s.Finished(true, 8.1);

  // A save after an append does not wait for it; a flush (the page hidden) neither.
  s.Changed(Appended, 9.0);
  s.Changed(Replaced, 9.2);
  EXPECT_TRUE(s.Start(9.2));
  s.Finished(true, 9.3);
  s.Changed(Appended, 10.0);
  s.Flush(10.1);
  EXPECT_TRUE(s.Start(10.1));
}

TEST(SyncScheduleTest, OneCopyAtATimeAndChangesMeanwhileMakeOneMore) {
  SyncSchedule s(2.0);
  s.Loaded();
  s.Changed(Replaced, 0);
  ASSERT_TRUE(s.Start(0));
  s.Changed(Replaced, 0.1);
  s.Changed(Replaced, 0.2);
  EXPECT_FALSE(s.Start(0.3)) << "a copy is still running";
  s.Finished(true, 0.4);
  EXPECT_TRUE(s.Start(0.4)) << "the two saves made during it, in one copy";
  s.Finished(true, 0.5);
  EXPECT_FALSE(s.Start(10));
  EXPECT_EQ(s.CopiesStarted(), 2);
}

TEST(SyncScheduleTest, AFailedCopyIsTriedAgainAfterTheDelay) {
  SyncSchedule s(2.0);
  s.Loaded();
  s.Changed(Replaced, 0);
  ASSERT_TRUE(s.Start(0));
  s.Finished(false, 1.0);
  EXPECT_TRUE(s.Pending());
  EXPECT_FALSE(s.Start(2.9));
  EXPECT_TRUE(s.Start(3.0));
}

}  // namespace
