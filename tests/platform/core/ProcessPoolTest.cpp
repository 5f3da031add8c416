// Jobs in processes of their own: results come back in job order whatever the
// order they finish in, a job sees none of another job's changes, and a job
// that throws or whose process dies is reported as failed without taking the
// others with it.
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/ProcessPool.h"

namespace {

int shared = 0;

TEST(ProcessPool, ResultsInJobOrderEachJobOnAFreshCopyAndFailuresNamed) {
  std::vector<int> reported;
  const auto results = engine::ProcessPool::Run(
      7, 3,
      [](int i) -> std::string {
        if (i == 4) throw std::runtime_error("no level 4");
        if (i == 5) std::raise(SIGKILL);
        shared += i + 1;  // in the job's own process only
        return "job " + std::to_string(i) + " saw " + std::to_string(shared);
      },
      [&reported](int finished, int total) {
        EXPECT_EQ(total, 7);
        reported.push_back(finished);
      });
  ASSERT_EQ(results.size(), 7u);
  for (int i : {0, 1, 2, 3, 6}) {
    EXPECT_TRUE(results[static_cast<size_t>(i)].ok) << i;
    EXPECT_EQ(results[static_cast<size_t>(i)].text,
              "job " + std::to_string(i) + " saw " + std::to_string(i + 1));
  }
  EXPECT_FALSE(results[4].ok);
  EXPECT_NE(results[4].text.find("no level 4"), std::string::npos) << results[4].text;
  EXPECT_FALSE(results[5].ok);
  EXPECT_NE(results[5].text.find("signal 9"), std::string::npos) << results[5].text;
  EXPECT_EQ(shared, 0);
  EXPECT_EQ(reported, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
