// A board that would take no tap (no two neighbours of one colour, no
// special enemy) is re-coloured from the level's colours until it takes one,
// with a short "No moves" notice and a log line (not an analytics event); places,
// kinds and counters stay. A board with a move, or one where no two enemies
// stand together, is left as it is.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/GUIScreenType.h"
#include "platform/ui/Text.h"
#include "support/ProgramRun.h"
#include "support/TurnHarness.h"
#include "ui/GUIManager.h"

namespace {

using testsupport::TurnHarness;
using Rows = std::vector<std::string>;

// A resumed level of 5 x 7 with the notice's screen in the content and its
// log captured.
struct Resumed {
  explicit Resumed(const Rows& board) {
    h.content->GUI->AllGUIScreens.push_back(
        {TemplateNames::NO_MOVES_NOTICE, GUIScreenType::Reshuffle});
    h.AddLevel("Stuck", 5, 7, 3);
    h.CaptureLog();
    h.WriteProgress(TurnHarness::Resume(2, "Stuck", board, 6, 17, 2));
    h.Start();
  }
  // The cell as the board gives it ("nr"), by grid node.
  static std::string Written(const Rows& board, int x, int y) {
    std::istringstream cells(board[board.size() - 1 - static_cast<size_t>(y)]);
    std::string cell;
    for (int i = 0; i <= x; ++i) cells >> cell;
    return cell;
  }
  int Logged(const std::string& part) const {
    int n = 0;
    for (const auto& line : h.logged) n += line.find(part) != std::string::npos;
    return n;
  }
  GUIScreen* Notice() {
    auto* gui = h.Scene().FindObjectOfType<GUIManager>();
    if (!gui) return nullptr;
    for (GUIScreen* screen : gui->AllOpenedUIScreens())
      if (screen && screen->GUIScreenType == GUIScreenType::Reshuffle) return screen;
    return nullptr;
  }

  TurnHarness h;
};

// Red and blue in a checkerboard, a viking among them: nothing to tap.
const Rows kDead = {
    ".. .. .. .. ..",  //
    ".. .. .. .. ..",  //
    ".. .. .. .. ..",  //
    ".. .. .. .. ..",  //
    "nr nb nr nb nr",  //
    "nb nr vb nr nb",  //
    "nr nb nr nb nr",
};

TEST(NoMovesTest, ADeadBoardIsRecolouredUntilATapIsTakenWithANoticeAndALogLine) {
  Resumed r(kDead);
  TurnHarness& h = r.h;
  const int mask = h.content->Gameplay->InputLayerMask;
  EXPECT_TRUE(h.Grid().AnyTapAccepted(mask));
  EXPECT_EQ(h.Count("NoMoves"), 1);
  for (GridNode* n : h.Grid().GridToList()) {
    const std::string written = Resumed::Written(kDead, n->X, n->Y);
    const std::string now = BoardDump::Cell(*n);
    EXPECT_EQ(now.substr(0, 1), written.substr(0, 1))
        << "places and kinds are kept at " << n->X << "," << n->Y;
    if (n->Enemy) {
      EXPECT_TRUE(n->Enemy->Color == MatColor::Blue || n->Enemy->Color == MatColor::Red)
          << "colours of the level's own set";
    }
  }
  EXPECT_EQ(h.Level().EnemiesLeft, 17);
  EXPECT_EQ(h.Level().VikingsLeft, 2);
  EXPECT_EQ(h.Level().CastleHP(), 6);
  EXPECT_EQ(r.Logged("No moves on level \"Stuck\": 15 enemies re-coloured"), 1)
      << ::testing::PrintToString(h.logged);
  // The publisher's analytics hear of level starts and ends only: the
  // re-colouring stays in the game's log.
  const std::string analytics = h.data.Read("analytics.jsonl");
  EXPECT_EQ(analytics.find("no_moves"), std::string::npos) << analytics;
  EXPECT_NE(analytics.find(R"("event":"game_started")"), std::string::npos) << analytics;
  for (const std::string& line : testsupport::Lines(analytics))
    EXPECT_TRUE(line.rfind(R"({"event":"game_started")", 0) == 0 ||
                line.rfind(R"({"event":"game_finished")", 0) == 0)
        << line;

  // The notice says so, and goes by itself.
  GUIScreen* notice = r.Notice();
  ASSERT_NE(notice, nullptr);
  bool says = false;
  for (auto* text : notice->gameObject().GetComponentsInChildren<engine::ui::Text>(true))
    says |= text->text == "No moves";
  EXPECT_TRUE(says);
  h.Seconds(GUIManager::NO_MOVES_SECONDS + 1);
  EXPECT_EQ(r.Notice(), nullptr);

  // The re-coloured board plays on.
  ASSERT_TRUE(h.Settle());
  GridNode* move = nullptr;
  for (GridNode* n : h.Grid().GridToList())
    if (!move && h.Grid().AcceptsTap(n, mask)) move = n;
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(h.TapCell(move->X, move->Y));
}

TEST(NoMovesTest, ABoardWithAMoveOrWithNoTwoEnemiesTogetherIsLeftAsItIs) {
  const struct {
    const char* what;
    Rows board;
    bool warned;
  } cases[] = {
      {"a pair of one colour",
       {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
        "nb nr nb nr nb", "nr nb nr nb nb"},
       false},
      {"a lone fire enemy",
       {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
        "nb nr nb nr nb", "nr nb f- nb nr"},
       false},
      {"enemies apart",
       {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..",
        ".. .. .. .. ..", "nr .. nb .. nr"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Resumed r(c.board);
    for (GridNode* n : r.h.Grid().GridToList())
      EXPECT_EQ(BoardDump::Cell(*n), Resumed::Written(c.board, n->X, n->Y)) << n->X << "," << n->Y;
    EXPECT_EQ(r.h.Count("NoMoves"), 0);
    EXPECT_EQ(r.Notice(), nullptr);
    EXPECT_EQ(r.Logged("no two enemies stand together"), c.warned ? 1 : 0)
        << ::testing::PrintToString(r.h.logged);
  }
}

}  // namespace
