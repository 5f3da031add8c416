// The play tools as tools run them: the program, headless, on an empty data
// folder. Their output formats are read by other programs, so they are checked
// line by line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "persistence/Encryptor.h"
#include "persistence/PlayerProgressHelper.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

using Outcome = testsupport::ProgramOutcome;
using testsupport::Lines;

class AutoplayProgramTest : public ::testing::Test {
 protected:
  // The program on a fresh data folder of its own, with a progress file when given.
  Outcome Tapfort(const std::string& args, const PlayerProgress* progress = nullptr) {
    const std::string name = "data" + std::to_string(++runs);
    const std::string data = scratch.File(name);
    std::system(("mkdir -p " + data).c_str());
    if (progress)
      scratch.Write(name + "/" + PlayerProgressHelper::FILE_NAME,
                    Encryptor::EncryptBase64(PlayerProgressHelper::ToJson(*progress)));
    return testsupport::RunProgram(scratch, "--headless --data-dir " + data + " " + args);
  }
  // No exception or error in the game's log.
  static void ExpectCleanLog(const Outcome& r) {
    for (const std::string& line : Lines(r.err)) {
      EXPECT_EQ(line.find("[exception]"), std::string::npos) << line;
      EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
    }
  }
  testsupport::ScratchDir scratch;
  int runs = 0;
};

const std::regex kLevelLine(
    R"(level (\d+) (\S+) (won|lost|stuck) turns (\d+) hp (-?\d+) time (\d+\.\d))");

// Three levels in a row: the tutorial is won, a lost level is played again,
// and the same seed plays the same game.
TEST_F(AutoplayProgramTest, TheBotPlaysThreeLevelsAndPrintsOneLinePerLevel) {
  const Outcome first = Tapfort("--autoplay 3 --seed 1");
  ASSERT_EQ(first.status, 0) << first.err;
  ExpectCleanLog(first);
  const std::vector<std::string> lines = Lines(first.out);
  ASSERT_EQ(lines.size(), 3u) << first.out;
  int expectedLevel = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, kLevelLine));
    EXPECT_EQ(std::stoi(m[1]), expectedLevel) << "a level is played again until it is won";
    EXPECT_GT(std::stoi(m[4]), 0);
    EXPECT_GT(std::stod(m[6]), 0.0);
    if (i == 0) {
      EXPECT_EQ(m[3], "won") << "the tutorial level";
    }
    if (m[3] == "won") ++expectedLevel;
  }
  const Outcome again = Tapfort("--autoplay 3 --seed 1");
  EXPECT_EQ(again.out, first.out);
}

// One block per settled turn and one at the end: the header, a row of cells
// per grid row, an empty line.
TEST_F(AutoplayProgramTest, TheBoardDumpPrintsEverySettledTurnAndTheEnd) {
  const Outcome r = Tapfort("--autoplay 1 --seed 3 --dump-board");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectCleanLog(r);
  const std::vector<std::string> lines = Lines(r.out);
  const std::regex header(R"(turn (\d+) hp (-?\d+) enemies (\d+) vikings (\d+)( won| lost)?)");
  const std::regex cell(R"((\.\.|#\d+|[nfliv][bgpry-])\*?)");
  size_t i = 0, width = 0, height = 0;
  int blocks = 0, lastTurn = -1;
  std::string ending;
  while (i < lines.size() && lines[i].rfind("level ", 0) != 0) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i]);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, header));
    ASSERT_TRUE(ending.empty()) << "nothing after the end";
    EXPECT_GE(std::stoi(m[1]), lastTurn);
    lastTurn = std::stoi(m[1]);
    ending = m[5];
    size_t rows = 0;
    for (++i; i < lines.size() && !lines[i].empty(); ++i, ++rows) {
      std::istringstream cells(lines[i]);
      size_t n = 0;
      for (std::string c; cells >> c; ++n) EXPECT_TRUE(std::regex_match(c, cell)) << c;
      EXPECT_EQ(lines[i].find("  "), std::string::npos) << "one space between cells";
      if (width == 0) width = n;
      EXPECT_EQ(n, width);
    }
    if (height == 0) height = rows;
    EXPECT_EQ(rows, height);
    ASSERT_LT(i, lines.size()) << "a block ends with an empty line";
    ++i;
    ++blocks;
  }
  EXPECT_EQ(blocks, lastTurn + 1)
      << "one block per settled turn from turn 0, then the end (its last turn never settles)";
  EXPECT_TRUE(ending == " won" || ending == " lost");
  ASSERT_EQ(i + 1, lines.size()) << "then the level line";
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[i], m, kLevelLine)) << lines[i];
  EXPECT_EQ(std::stoi(m[4]), lastTurn);
}

// Scripted taps, on the level after the tutorial: a cell outside the grid is
// skipped, a refused tap moves on, and the run ends once the last entry's turn
// has settled.
TEST_F(AutoplayProgramTest, ScriptedTapsPlayTheirCellsInTurnAndEndAfterTheLast) {
  PlayerProgress progress;
  progress.Level = 1;
  progress.TutorialDone = true;
  progress.FirstTutorialShown = true;
  const Outcome look = Tapfort("--seed 5 --dump-board --taps 99,99", &progress);
  ASSERT_EQ(look.status, 0) << look.err;
  EXPECT_NE(look.err.find("Tap 1 on (99, 99) is outside the grid"), std::string::npos) << look.err;
  const std::vector<std::string> board = Lines(look.out);
  ASSERT_GE(board.size(), 3u);
  EXPECT_EQ(board[0].rfind("turn 0 ", 0), 0u);
  EXPECT_EQ(board.back(), "");

  // On the first board: a regular enemy with a neighbour of its colour, and
  // one with neither such a neighbour nor a fire or ice one.
  std::vector<std::vector<std::string>> cells;  // [row from the castle side][x]
  for (size_t r = 1; r + 1 < board.size(); ++r) {
    std::istringstream in(board[r]);
    cells.emplace_back();
    for (std::string c; in >> c;) cells.back().push_back(c);
  }
  const int height = static_cast<int>(cells.size()), width = static_cast<int>(cells[0].size());
  auto at = [&](int x, int y) {
    return cells[static_cast<size_t>(height - 1 - y)][static_cast<size_t>(x)];
  };
  std::string pair, lone;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      if (at(x, y)[0] != 'n') continue;
      bool joins = false;
      const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
      for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k], ny = y + dy[k];
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const std::string other = at(nx, ny);
        joins |= other[0] == 'f' || other[0] == 'i' ||
                 (other[0] != '#' && other[0] != '.' && other[1] == at(x, y)[1]);
      }
      const std::string here = std::to_string(x) + "," + std::to_string(y);
      if (joins && pair.empty()) pair = here;
      if (!joins && lone.empty()) lone = here;
    }
  ASSERT_FALSE(pair.empty()) << look.out;

  const Outcome played =
      Tapfort("--seed 5 --dump-board --taps \"" + (lone.empty() ? "" : lone + ";") + pair + "\"",
              &progress);
  ASSERT_EQ(played.status, 0) << played.err;
  ExpectCleanLog(played);
  const std::vector<std::string> lines = Lines(played.out);
  std::vector<std::string> headers;
  for (const std::string& l : lines)
    if (l.rfind("turn ", 0) == 0) headers.push_back(l);
  ASSERT_EQ(headers.size(), 2u) << played.out;
  EXPECT_EQ(headers[0].rfind("turn 0 ", 0), 0u);
  EXPECT_EQ(headers[1].rfind("turn 1 ", 0), 0u) << "the lone tap started no turn, the pair one";
  EXPECT_EQ(
      std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(board.size())),
      board)
      << "the same seed shows the same first board";
}

}  // namespace
