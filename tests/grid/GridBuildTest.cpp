// The battle grid: cell positions, barricades from the level table or the
// snapshot, the node order used by the queues, and the barricade's blows.
#include <algorithm>

#include "grid/Barricade.h"
#include "grid/GridFixture.h"
#include "persistence/GameData.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {

using engine::Vec3;
using gridtest::GridFixture;

// These tests drive the fixture's grid through its starts (StartTutorial, StartLevel, LoadLevel)
// and then read the cells back. The grid takes its size from levels.GridSize and its barricades
// from either level->Decorations or the saved progress, so a test sets these first and starts the
// grid afterwards.
class GridBuildTest : public GridFixture {
 protected:
  // "x,y:hp …" of every cell with a barricade, grid order.
  std::string Barricades() {
    std::string out;
    // GridToList runs column by column with y ascending, so the text is ordered by x, then y,
    // whatever order the barricades were given in.
    for (GridNode* n : grid->GridToList())
      if (n->Barricade)
        out += (out.empty() ? "" : " ") + std::to_string(n->X) + "," + std::to_string(n->Y) + ":" +
               std::to_string(n->Barricade->HP());
    return out;
  }
  // Only fills in the game manager's record; the grid does not change until its next start. The
  // flag and the data go together, as the flag makes the grid read the snapshot instead of the
  // table.
  void Save(std::vector<BarricadeData> saved) {
    auto data = std::make_shared<GameData>("Level_Test", 3, 5, 0);
    data->Barricades = std::move(saved);
    game->Progress.IsLevelSaved = true;
    game->Progress.GameData = data;
  }
};

TEST_F(GridBuildTest, CellsAreOneUnitApartAroundTheOrigin) {
  struct Case {
    int w, h, x, y;
    Vec3 position;
  };
  // The grid is centred on the origin, so x is the column minus (w - 1) / 2 and z is the row minus
  // (h - 1) / 2. For 5 x 8, cell (4, 7) gives 4 - 2 = 2 and 7 - 3.5 = 3.5; an even size puts the
  // cells on half units.
  const Case cases[] = {
      {5, 8, 0, 0, {-2, 0, -3.5f}}, {5, 8, 4, 7, {2, 0, 3.5f}}, {5, 8, 2, 3, {0, 0, -0.5f}},
      {6, 7, 0, 6, {-2.5f, 0, 3}},  {1, 1, 0, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " cell " + std::to_string(c.x) +
                 "," + std::to_string(c.y));
    Build(c.w, c.h);
    ASSERT_EQ(grid->Width(), c.w);
    ASSERT_EQ(grid->Height(), c.h);
    const GridNode* n = (*grid)[{c.x, c.y}];
    EXPECT_EQ(n->X, c.x);
    EXPECT_EQ(n->Y, c.y);
    EXPECT_EQ(n->Index(), engine::Vec2Int(c.x, c.y));
    EXPECT_EQ(n->Position, c.position);
    EXPECT_EQ(n->Enemy, nullptr);
    EXPECT_FALSE(n->Frozen);
  }
  // Column by column, rows ascending within each.
  Build(2, 3);
  EXPECT_EQ(Cells(grid->GridToList()), "0,0 0,1 0,2 1,0 1,1 1,2");
}

TEST_F(GridBuildTest, EveryStartMessageRebuildsTheGridFromScratch) {
  Build(3, 3);
  GridNode* old = At(1, 1);
  Place(1, 1, "R");
  old->Frozen = true;
  // Cell (1, 1) exists in the new 4 x 2 grid too, so an enemy or a freeze carried over from the
  // old cell would show. The table is resized with the grid because it has to cover every cell.
  levels.GridSize = {4, 2};
  level->Decorations = StringTable2D(4, 2);
  Messenger::Broadcast<Message::StartLevel>(static_cast<Level*>(nullptr));
  EXPECT_EQ(grid->Width(), 4);
  EXPECT_EQ(grid->Height(), 2);
  for (GridNode* n : grid->GridToList()) {
    EXPECT_EQ(n->Enemy, nullptr);
    EXPECT_FALSE(n->Frozen);
  }
}

TEST_F(GridBuildTest, ALetterBAnywhereInATableCellPlacesABarricadeFirstRowNextToTheCastle) {
  levels.GridSize = {3, 3};
  level->Decorations = StringTable2D(3, 3);
  // Table rows: the first is grid row 2 (next to the castle), the last row 0.
  level->Decorations.Set(0, 0, "b");
  // Set takes column, then table row, and table row r lands on y = 2 - r. "xb" at (2, 0) therefore
  // becomes cell 2,2 and "Barrel" at (0, 2) becomes cell 0,0; the letter counts in either case,
  // and each new barricade has 3 points.
  level->Decorations.Set(1, 0, "x");
  level->Decorations.Set(2, 0, "xb");
  level->Decorations.Set(0, 1, "");
  level->Decorations.Set(1, 1, "B");
  level->Decorations.Set(2, 1, "tree");
  level->Decorations.Set(0, 2, "Barrel");
  level->Decorations.Set(1, 2, "a c");
  level->Decorations.Set(2, 2, " ");
  grid->StartTutorial();
  EXPECT_EQ(Barricades(), "0,0:3 0,2:3 1,1:3 2,2:3");

  // Each stands on its cell under the grid manager, at ground level, and no
  // sinking tween moves it.
  Frames(10);
  for (GridNode* n : grid->GridToList()) {
    if (!n->Barricade) continue;
    EXPECT_EQ(n->Barricade->transform().Position(), n->Position);
    EXPECT_EQ(n->Barricade->transform().Parent(), &grid->transform());
  }
}

TEST_F(GridBuildTest, ASavedLevelTakesItsBarricadesAndHeightsFromTheSnapshotOnly) {
  levels.GridSize = {3, 4};
  level->Decorations = StringTable2D(3, 4);
  // The table asks for a barricade on all 12 cells, so one read from it would show up beside the
  // three saved ones.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 4; ++r) level->Decorations.Set(c, r, "b");
  Save({{{1, 2}, 1}, {{0, 0}, 3}, {{2, 3}, 2}});
  Messenger::Broadcast<Message::LoadLevel>(*game->Progress.GameData);
  EXPECT_EQ(Barricades(), "0,0:3 1,2:1 2,3:2");

  Frames(12);  // the 0.1 s sinking tweens have played
  // A barricade stands one unit lower for each point it has lost, y = HP - 3: 1 point gives -2, 2
  // points give -1 and the full 3 stay at 0.
  EXPECT_FLOAT_EQ(At(1, 2)->Barricade->transform().Position().y, -2);
  EXPECT_FLOAT_EQ(At(0, 0)->Barricade->transform().Position().y, 0);
  EXPECT_FLOAT_EQ(At(2, 3)->Barricade->transform().Position().y, -1);
  EXPECT_FLOAT_EQ(At(1, 2)->Barricade->transform().Position().x, At(1, 2)->Position.x);
}

TEST_F(GridBuildTest, BadBarricadeDataIsReportedWithWhereAndPlacesNothing) {
  // The first entry is valid and the second lies one column past a 3 x 3 grid. The check after the
  // throw thus also shows that the valid one leaves no barricade behind.
  Save({{{0, 0}, 2}, {{3, 1}, 2}});
  levels.GridSize = {3, 3};
  level->Decorations = StringTable2D(3, 3);
  try {
    grid->StartTutorial();
    FAIL() << "a saved barricade outside the grid was accepted";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("(3, 1)"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("3 x 3"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(scene().FindObjectsOfType<Barricade>(true).empty());

  // With the flag off the grid goes back to the table, which is one row short here; the error has
  // to name the level.
  game->Progress.IsLevelSaved = false;
  level->Decorations = StringTable2D(3, 2);
  level->Decorations.Set(0, 0, "b");
  try {
    grid->StartTutorial();
    FAIL() << "a decoration table smaller than the grid was accepted";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("Level_Test"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(scene().FindObjectsOfType<Barricade>(true).empty());
}

TEST_F(GridBuildTest, SortNodesPutsDeeperRowsFirstThenOuterColumns) {
  Build(5, 7);
  std::vector<GridNode*> nodes = {At(2, 5), At(2, 6), At(1, 6), At(4, 6), At(0, 6), At(3, 6)};
  // A negative result puts a first. Equal nodes give 0, so the comparison is false both ways, as
  // std::sort needs; std::sort is not stable, hence both orders are accepted below.
  std::sort(nodes.begin(), nodes.end(),
            [this](GridNode* a, GridNode* b) { return grid->SortNodes(a, b) < 0; });
  // (0,6) and (4,6) are both two columns out; their mutual order is the sort's.
  const std::string outer = Cells({nodes[0], nodes[1]});
  EXPECT_TRUE(outer == "0,6 4,6" || outer == "4,6 0,6") << outer;
  const std::string inner = Cells({nodes[2], nodes[3]});
  EXPECT_TRUE(inner == "1,6 3,6" || inner == "3,6 1,6") << inner;
  EXPECT_EQ(Cells({nodes[4], nodes[5]}), "2,6 2,5");

  EXPECT_EQ(grid->SortNodes(At(0, 6), At(4, 6)), 0);
  // The row decides before the column: (0, 3) is as far out as (4, 4) but comes after it, being in
  // a lower row.
  EXPECT_EQ(grid->SortNodes(At(0, 3), At(4, 4)), 1);
  EXPECT_EQ(grid->SortNodes(At(1, 2), At(2, 2)), -1);
  EXPECT_EQ(grid->ReverseSortNodes(At(1, 2), At(2, 2)), 1);
  EXPECT_EQ(grid->ReverseSortNodes(At(0, 6), At(4, 6)), 0);
}

TEST_F(GridBuildTest, MaxColumnLengthCountsOccupiedCells) {
  // The last column holds four enemies with a gap in the middle, so the answer is 4 and not its
  // span of 5.
  Layout({". . R", ". . R", "R . .", "R . R", "R . R"});
  EXPECT_EQ(grid->GetMaxColLength(), 4);
  Layout({". .", ". ."});
  EXPECT_EQ(grid->GetMaxColLength(), 0);
}

TEST_F(GridBuildTest, NodeOfFindsTheLastCellHoldingTheEnemy) {
  Layout({"R B", "G Y"});
  Enemy* red = At(0, 1)->Enemy;
  EXPECT_EQ(grid->NodeOf(red), At(0, 1));
  // GridToList reaches column 1 after column 0, so (1, 0) is the later of the two cells that now
  // hold the enemy.
  At(1, 0)->Enemy = red;  // assigned ahead while still on its old cell
  EXPECT_EQ(grid->NodeOf(red), At(1, 0));
  engine::GameObject* queued = scene().CreateObject("Queued");
  EXPECT_EQ(grid->NodeOf(queued->AddComponent<Enemy>()), nullptr);
}

TEST_F(GridBuildTest, ATapStartsTheTurnOnlyOnAnUnfrozenCellOfTheGrid) {
  int locks = 0;
  // Adding the flag counts only the locks, as a release adds 0.
  Messenger::AddListener<Message::LockInput>(this, [&locks](bool locked) { locks += locked; });
  Layout({"R* R* B", "R  R  B"});
  engine::GameObject* queued = scene().CreateObject("Queued");
  Enemy* waiting = queued->AddComponent<Enemy>();
  waiting->Color = MatColor::Red;
  Messenger::Broadcast<Message::OnTap>(waiting);
  Messenger::Broadcast<Message::OnTap>(At(0, 1)->Enemy);
  EXPECT_EQ(locks, 0) << "a queued or frozen enemy ignores the tap";
  // The unfrozen enemy of the same cluster starts the turn.
  Messenger::Broadcast<Message::OnTap>(At(1, 0)->Enemy);
  EXPECT_EQ(locks, 1);
}

// Puts one barricade on the upper cell of a 1 x 2 grid and strikes it through its cell, since the
// delay before a blow lands belongs to the cell's DamageBarricade.
class BarricadeBlowTest : public GridBuildTest {
 protected:
  Barricade* StandingWith(int hp) {
    Build(1, 2);
    Barricade* b = barricades->Create(assets.BarricadePrefab, At(0, 1)->Position,
                                      engine::Quat(1, 0, 0, 0), &grid->transform());
    At(0, 1)->Barricade = b;
    // A new barricade already has 3 points. The ten frames, about 0.17 s, let the 0.1 s sinking
    // finish before a test starts to measure.
    if (hp != 3) b->SetHP(hp);
    Frames(10);
    return b;
  }
};

TEST_F(BarricadeBlowTest, ABlowLandsHalfASecondLaterOnRealTimeAndSinksOneUnit) {
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE("time scale " + std::to_string(timeScale));
    Barricade* b = StandingWith(3);
    engine::Time::SetTimeScale(timeScale);
    At(0, 1)->DamageBarricade();
    // The blow is due at 0.5 s, so the checks at 0.45 s and 0.55 s stand on either side of it. At
    // scale 0 game time stands still, and only a delay on real time can pass.
    Seconds(0.45);
    EXPECT_EQ(b->HP(), 3);
    Seconds(0.1);
    EXPECT_EQ(b->HP(), 2);
    EXPECT_EQ(At(0, 1)->Barricade, b);
    // With the scale back at 1, the sinking has 0.2 s to finish in both rounds before the height
    // is read.
    engine::Time::SetTimeScale(1);
    Seconds(0.2);
    EXPECT_NEAR(b->transform().Position().y, -1, 1e-5);
    scene().DestroyImmediate(&b->gameObject());
  }
}

TEST_F(BarricadeBlowTest, TheLastPointClearsTheCellAtOnceAndTheObjectGoesAFifthOfASecondLater) {
  Barricade* b = StandingWith(1);
  // The cell lets go of the barricade first, so only a weak reference can tell when the object
  // itself is gone.
  engine::Weak<engine::GameObject> object(&b->gameObject());
  engine::Time::SetTimeScale(0);
  At(0, 1)->DamageBarricade();
  Seconds(0.55);
  EXPECT_EQ(At(0, 1)->Barricade, nullptr);
  EXPECT_TRUE(object);
  // The blow lands at about 0.5 s and the object goes at about 0.7 s, so it is still there at 0.65
  // s and gone at 0.75 s.
  Seconds(0.1);
  EXPECT_TRUE(object);
  Seconds(0.1);
  EXPECT_FALSE(object);
}

TEST_F(BarricadeBlowTest, BlowsCountEachAndACellWithoutABarricadeIgnoresThem) {
  Barricade* b = StandingWith(3);
  // Two blows in the same frame run side by side and take 3 points down to 1; neither replaces the
  // other.
  At(0, 1)->DamageBarricade();
  At(0, 1)->DamageBarricade();
  At(0, 0)->DamageBarricade();
  Seconds(0.6);
  EXPECT_EQ(b->HP(), 1);
  EXPECT_EQ(At(0, 0)->Barricade, nullptr);

  // A blow still on its way when the grid is rebuilt lands nowhere.
  At(0, 1)->DamageBarricade();
  // The rebuild comes before the half second is up, so the blow struck through the old cell must
  // not take the last point.
  Build(1, 2);
  Seconds(0.6);
  EXPECT_EQ(b->HP(), 1);
}

}  // namespace
