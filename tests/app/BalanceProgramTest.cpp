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

#include "app/BalancePlot.h"
#include "platform/render/Image.h"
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

  const std::regex header(R"(index +level +win% +turns +hp-on-win +seconds +target +check)");
  const std::regex row(
      R"( +(\d+)  (Level_\d\d)( \*)? +(\d+\.\d) +(\d+\.\d) +(\d+\.\d|-) +(\d+\.\d) +(\S+) +(ok|too easy|too hard)( \(\d+ stuck\))?)");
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
      EXPECT_GT(std::stod(m[5]), 0.0);
      EXPECT_GT(std::stod(m[7]), 0.0);
    }
    EXPECT_EQ(lines[at + 4].rfind("levels on target: ", 0), 0u) << lines[at + 4];
  }
  EXPECT_NE(first.err.find("12/12 plays done"), std::string::npos) << first.err;

  const auto image = engine::Image::ReadPng(plot);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->Width(), BalancePlot::WIDTH);
  EXPECT_EQ(image->Height(), BalancePlot::HEIGHT);

  // One process instead of many: the same plays, the same table.
  const Outcome again = Tapfort("--balance 3 --levels 1-2 --bot both --processes 1");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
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
