// The grid's side of the cluster rules: the cells a tap takes as the grid
// lists its nodes, the freeze an ice enemy lays on its column, the threat
// forecast, the best combo, and the modifier reward. The rules themselves, fire and lightning
// among them, are held on plain boards in TurnRulesTest.cpp.
#include <map>
#include <set>

#include "enemies/EnemyAnimator.h"
#include "grid/GridFixture.h"
#include "platform/animation/Animator.h"
#include "platform/render/MeshRenderer.h"

namespace {

using gridtest::GridFixture;

// Small grids drawn as text are laid out, and the cells the grid lists for a tap are compared in
// exact order with the expected ones. The first string is the top row and y counts up from 0, so
// in {"B R B", "B B B"} the R stands at (1,1). The regular, fire and lightning cluster methods
// append to a list the caller passes and treat cells already in it as taken, which is why some
// lists start filled. Freezing, sorting out modifiers, the best combo, the random pick and the
// modifier reward are checked on the same kind of grid.
class ClusterRulesTest : public GridFixture {
 protected:
  // Fills from the cell with its own enemy's colour, as a tap would, so the cell must be occupied:
  // the colour is read through its Enemy pointer.
  std::string Regular(int x, int y) {
    std::vector<GridNode*> cluster;
    grid->GetRegularCluster(At(x, y), At(x, y)->Enemy->Color, cluster);
    return Cells(cluster);
  }
};

TEST_F(ClusterRulesTest, RegularClusterShapes) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int x, y;
    const char* cells;
  };
  // In the fill order case, (1,1) goes left to (0,1), which goes up to (0,2) and from there right
  // to (1,2). Only then does (1,1) try its own right, (2,1), and below, (1,0). A breadth-first
  // fill would take the same cells in another order and fail.
  const Case cases[] = {
      {"a lone enemy is a cluster of one", {"B R B", "B B B"}, 1, 1, "1,1"},
      // Depth first: left, right, below, above, each explored fully.
      {"fill order", {"R R .", "R R R", ". R ."}, 1, 1, "1,1 0,1 0,2 1,2 2,1 1,0"},
      {"fire and ice join whatever their colour but stop the fill",
       {"R F R", "B R B", "R I R"},
       1,
       1,
       "1,1 1,0 1,2"},
      {"a lightning enemy extends its own colour", {"R LR R", "B B B"}, 0, 1, "0,1 1,1 2,1"},
      {"a lightning enemy of another colour is not taken", {"R LB R", "R B B"}, 0, 1, "0,1 0,0"},
      {"vikings join and extend their colour", {"VR R", "B VR"}, 1, 1, "1,1 0,1 1,0"},
      {"frozen enemies of the colour join", {"R* R*", "B R"}, 1, 0, "1,0 1,1 0,1"},
      {"a tapped fire enemy is alone whatever its neighbours", {"R R", "F R"}, 0, 0, "0,0"},
      {"a tapped ice enemy is alone", {"I I", "R R"}, 0, 1, "0,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout(c.rows);
    EXPECT_EQ(Regular(c.x, c.y), c.cells);
  }
}

TEST_F(ClusterRulesTest, RegularClusterSkipsListedCellsAndEmptyOnes) {
  Layout({"R R R", "R . R"});
  // With (1,0) empty, (2,1) is the only way from the top row to (2,0), so a fill that walked
  // through listed cells would show up as an extra 2,0.
  std::vector<GridNode*> listed = {At(2, 1)};
  grid->GetRegularCluster(At(0, 1), MatColor::Red, listed);
  // (2,1) was listed already: the fill does not pass through it to (2,0).
  EXPECT_EQ(Cells(listed), "2,1 0,1 1,1 0,0");
  std::vector<GridNode*> none;
  // An empty start cell and a null one are both accepted and add nothing.
  grid->GetRegularCluster(At(1, 0), MatColor::Red, none);
  grid->GetRegularCluster(nullptr, MatColor::Red, none);
  EXPECT_TRUE(none.empty());
}

TEST_F(ClusterRulesTest, FreezingAColumnFreezesItsEnemiesAndSendsTheTrailAlongIt) {
  Build(2, 5);
  // Real enemies, to see them freeze.
  std::vector<Enemy*> frozen;
  for (int y : {0, 1, 3}) {
    Enemy* e = scene()
                   .Instantiate(TemplateNames::ENEMY, At(1, y)->Position, engine::Quat(1, 0, 0, 0),
                                nullptr, scene().GetContainer())
                   ->GetComponent<Enemy>();
    // Instantiating only puts the enemy in the scene; the freeze reaches it through its grid node,
    // so the node has to point at it.
    At(1, y)->Enemy = e;
    frozen.push_back(e);
  }
  Place(0, 2, "R");
  // Row 3 is passed, yet rows 0 and 1 freeze too: the cell only selects the column. The empty rows
  // 2 and 4 stay unfrozen, as does the enemy in the other column.
  grid->FreezeColumn(At(1, 3));
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(At(1, y)->Frozen, y != 2 && y != 4) << "row " << y;
    EXPECT_FALSE(At(0, y)->Frozen) << "row " << y;
  }
  for (Enemy* e : frozen) {
    EXPECT_TRUE(e->IceCube->gameObject().ActiveSelf());
    EXPECT_EQ(e->animator->Current()->Speed(), 0);
  }
  engine::GameObject* trail = scene().Find(TemplateNames::ICE_TRAIL);
  ASSERT_NE(trail, nullptr);
  // The trail spans the whole column, from row 0 to row 4, although row 4 is empty. Its start is
  // read before a frame runs, since it moves from the next one on.
  EXPECT_EQ(trail->transform().Position(), At(1, 0)->Position + engine::Vec3(0, 3.5f, 0));
  Frames(3);
  EXPECT_EQ(trail->transform().Position(), At(1, 4)->Position + engine::Vec3(0, 2, 0));
}

// The threat forecast: who strikes the castle after the next tap if it takes
// no one. The tap thaws the grid, the formation re-packs, and only a
// front-row enemy that keeps its cell and stands on it strikes. The grid
// itself is left as it was.
TEST_F(ClusterRulesTest, PredictedAttackersKeepTheirFrontRowCell) {
  levels.StartHeight = 3;
  Layout({"R* B G . Y", "R R G B .", ". . . . ."});
  // The tallest column holds two, so the formation marches one row.
  At(2, 2)->Enemy->transform().SetPosition(At(2, 1)->Position);  // still walking to its cell
  const std::vector<Enemy*> expected = {At(0, 2)->Enemy, At(1, 2)->Enemy};
  EXPECT_EQ(grid->PredictAttackers(), expected)
      << "the thawed red and the blue keep their cells; the walking green does not strike, "
         "the yellow closes up to the march row";
  EXPECT_TRUE(At(0, 2)->Frozen);
  EXPECT_FALSE(At(4, 1)->Enemy);
  EXPECT_TRUE(At(4, 2)->Enemy && At(3, 1)->Enemy);
}

TEST_F(ClusterRulesTest, BestComboIsTheLargestClusterAndTheFirstFoundOnATie) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    const char* cells;
  };
  // In the modifier case the red at (0,0) with the fire above it makes two cells, and so does the
  // blue at (2,0) with the fire at (2,1). The tie goes to the red one because column 0 is searched
  // first.
  const Case cases[] = {
      {"largest wins", {"B B R", "R R R", "B B G"}, "0,1 1,1 2,1 2,2"},
      {"equal sizes: the first in grid order", {"B B", "R R"}, "0,0 1,0"},
      // The fire cell belongs to the red cluster found first and never
      // starts a cluster of its own.
      {"a modifier taken into an earlier cluster", {"F F F", "R . B"}, "0,0 0,1"},
      {"empty grid", {". .", ". ."}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout(c.rows);
    EXPECT_EQ(Cells(grid->GetBestCombo()), c.cells);
  }
}

TEST_F(ClusterRulesTest, RandomEnemyIsAlwaysARegularOne) {
  Layout({"VR F R", "LB I B*"});
  std::set<Enemy*> drawn;
  // Only (2,1) and the frozen (2,0) qualify, so being frozen does not exclude an enemy while being
  // a viking does. If both are equally likely, 60 draws practically never miss one of them.
  for (int i = 0; i < 60; ++i) drawn.insert(grid->GetRandomEnemy());
  EXPECT_EQ(drawn, (std::set<Enemy*>{At(2, 1)->Enemy, At(2, 0)->Enemy}));
  Layout({"VR F", "LB ."});
  EXPECT_EQ(grid->GetRandomEnemy(), nullptr);
}

TEST_F(ClusterRulesTest, TheModifierRewardDependsOnTheLevelIndex) {
  struct Case {
    int level;
    std::set<EnemyType> kinds;  // every kind seen over many draws
  };
  const Case cases[] = {
      {0, {}},
      {1, {EnemyType::Lighting}},
      {2, {EnemyType::Fire, EnemyType::Lighting, EnemyType::Ice}},
      {7, {EnemyType::Fire, EnemyType::Lighting, EnemyType::Ice}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level index " + std::to_string(c.level));
    game->Progress.Level = c.level;
    std::set<EnemyType> seen;
    for (int i = 0; i < 40; ++i) {
      // The layout is rebuilt for each draw because the reward turns an enemy in place: without
      // this, the two regular ones would be used up after two draws.
      Layout({"R B", "VR F"});
      Enemy* turned = grid->SpawnRandomModifier();
      if (c.level == 0) {
        EXPECT_EQ(turned, nullptr);
        EXPECT_EQ(At(0, 1)->Enemy->Type, EnemyType::Regular);
        EXPECT_EQ(At(1, 1)->Enemy->Type, EnemyType::Regular);
        continue;
      }
      ASSERT_NE(turned, nullptr);
      EXPECT_TRUE(turned == At(0, 1)->Enemy || turned == At(1, 1)->Enemy);
      seen.insert(turned->Type);
    }
    // Equality works both ways: no kind may appear too early, and each allowed kind must turn up
    // within the 40 draws. At level index 0 the set stays empty.
    EXPECT_EQ(seen, c.kinds);
  }
  // This level index allows modifiers, so the null comes from having no regular enemy to turn.
  game->Progress.Level = 3;
  Layout({"F VR", "I ."});
  EXPECT_EQ(grid->SpawnRandomModifier(), nullptr);
}

}  // namespace
