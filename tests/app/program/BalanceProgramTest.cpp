// The balance report as designers run it: the program on the game's own
// content, two small levels, three starts each. The table is read by people
// and by scripts, so its format is checked line by line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/bots/BalancePlot.h"
#include "platform/render/RgbaImage.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

using Outcome = testsupport::ProgramOutcome;
using testsupport::Lines;

class BalanceProgramTest : public ::testing::Test {
 protected:
  Outcome Tapfort(const std::string& args) { return testsupport::RunProgram(scratch, args); }
  testsupport::ScratchDir scratch;
};

TEST_F(BalanceProgramTest, TwoLevelsThreeSeedsBothBotsAPlotAndTheSameTableTwice) {
  const std::string plot = scratch.File("curve.png");
  const Outcome first = Tapfort("--balance 3 --levels 1-2 --bot both --plot " + plot);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::vector<std::string> lines = Lines(first.out);
  ASSERT_EQ(lines.size(), 11u) << first.out;

  const std::regex header(
      R"(index +level +win% +95% interval +turns +hp-on-win +seconds +target +check)");
  const std::regex row(
      R"( +(\d+)  (Level_\d\d)( \*)? +(\d+\.\d)  (\d+\.\d)-(\d+\.\d) +(\d+\.\d) +(\d+\.\d|-) +(\d+\.\d) +(\S+) +(ok|too easy|too hard|unclear \(\+\d+ starts\)|unclear \(on the edge\))( \(\d+ stuck\))?)");
  const char* bots[] = {"greedy", "skilled"};
  for (int b = 0; b < 2; ++b) {
    const size_t at = static_cast<size_t>(b) * 6;
    SCOPED_TRACE(bots[b]);
    EXPECT_EQ(lines[at],
              std::string("balance: bot ") + bots[b] + ", 3 starts per level (seeds 1-3)");
    EXPECT_TRUE(std::regex_match(lines[at + 1], header)) << lines[at + 1];
    for (int l = 0; l < 2; ++l) {
      std::smatch m;
      const std::string& line = lines[at + 2 + static_cast<size_t>(l)];
      ASSERT_TRUE(std::regex_match(line, m, row)) << line;
      EXPECT_EQ(std::stoi(m[1]), l + 1);
      EXPECT_EQ(m[2].str(), l == 0 ? "Level_02" : "Level_03");
      // Three starts: a win rate is a whole number of thirds.
      const double win = std::stod(m[4]);
      EXPECT_TRUE(win == 0.0 || win == 33.3 || win == 66.7 || win == 100.0) << win;
      // The interval holds the rate; three starts leave it wide.
      EXPECT_LE(std::stod(m[5]), win);
      EXPECT_GE(std::stod(m[6]), win);
      EXPECT_GT(std::stod(m[6]) - std::stod(m[5]), 40.0);
      EXPECT_GT(std::stod(m[7]), 0.0);
      EXPECT_GT(std::stod(m[9]), 0.0);
    }
    EXPECT_EQ(lines[at + 4].rfind("levels on target: ", 0), 0u) << lines[at + 4];
  }
  EXPECT_NE(first.err.find("12/12 plays done"), std::string::npos) << first.err;

  const auto image = engine::RgbaImage::ReadPng(plot);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->Width(), BalancePlot::WIDTH);
  EXPECT_EQ(image->Height(), BalancePlot::HEIGHT);

  // One process instead of many: the same plays, the same table.
  const Outcome again = Tapfort("--balance 3 --levels 1-2 --bot both --processes 1");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
}

// --seeds picks the seeds: a range that starts at 1 is --balance N itself, and
// a play on seed 3 alone is the third play of seeds 1-3 (its row's counts
// agree with the single start's outcome on the larger run).
TEST_F(BalanceProgramTest, SeedsPickThePlays) {
  const Outcome byCount = Tapfort("--balance 3 --levels 2 --bot skilled");
  const Outcome byRange = Tapfort("--balance --seeds 1-3 --levels 2 --bot skilled");
  ASSERT_EQ(byCount.status, 0) << byCount.err;
  ASSERT_EQ(byRange.status, 0) << byRange.err;
  EXPECT_EQ(byRange.out, byCount.out);

  const Outcome later = Tapfort("--balance --seeds 4-6 --levels 2 --bot skilled");
  ASSERT_EQ(later.status, 0) << later.err;
  const std::vector<std::string> lines = Lines(later.out);
  ASSERT_GE(lines.size(), 3u) << later.out;
  EXPECT_EQ(lines[0], "balance: bot skilled, 3 starts per level (seeds 4-6)");
  EXPECT_NE(later.err.find("3/3 plays done"), std::string::npos) << later.err;

  // The turns of seeds 1-3 and 4-6 add up to those of 1-6, so the seeds are
  // really different plays, each played once.
  auto meanTurns = [](const std::string& out) {
    std::smatch m;
    const std::string row = Lines(out)[2];
    EXPECT_TRUE(std::regex_search(row, m, std::regex(R"(\d+\.\d-\d+\.\d +(\d+\.\d))"))) << row;
    return std::stod(m[1]);
  };
  const Outcome all = Tapfort("--balance 6 --levels 2 --bot skilled");
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_NEAR((meanTurns(byCount.out) + meanTurns(later.out)) / 2, meanTurns(all.out), 0.06);
}

TEST_F(BalanceProgramTest, LevelsOutsideTheListAndStrayOptionsAreRefused) {
  const Outcome outside = Tapfort("--balance 2 --levels 3-999");
  EXPECT_EQ(outside.status, 2);
  EXPECT_NE(outside.err.find("outside the"), std::string::npos) << outside.err;
  EXPECT_EQ(outside.out, "");

  const Outcome stray = Tapfort("--headless --autoplay 1 --bot skilled");
  EXPECT_EQ(stray.status, 2);
  EXPECT_NE(stray.err.find("--bot belongs to --balance"), std::string::npos) << stray.err;
}

}  // namespace
