/*
 * Keeps the cells of the current level and answers questions about them. A start message picks the
 * arrows manager, then Build makes the nodes and Decorate adds the barricades; a tap enters
 * through FindNode, which starts the elimination routine on the enemy's cell. Rule questions go
 * through a RulesBoard: FillRulesBoard copies the nodes into plain cells, TurnRules works on the
 * indices x * Height + y, and the results are turned back into nodes through Grid.begin(). The
 * queries here that use the rules member refill it first, since the nodes may have changed since
 * the last read.
 */
#include "grid/GridManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/AssetsConfiguration.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/Level.h"
#include "core/LevelsConfiguration.h"
#include "core/ListenerSet.h"
#include "core/Messenger.h"
#include "enemies/Enemy.h"
#include "grid/ParticleManager.h"
#include "grid/TurnRules.h"
#include "persistence/GameData.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "util/CollectionsExtensions.h"
#include "util/MatrixExtensions.h"
#include "util/Vector3Extensions.h"

namespace {

bool Listed(const std::vector<GridNode*>& list, const GridNode* node) {
  return std::find(list.begin(), list.end(), node) != list.end();
}

std::string Size(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

void GridManager::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<AssetsConfiguration>(), c.Resolve<LevelsConfiguration>(),
                      c.Resolve<GameplayConfiguration>(), c.Resolve<GameManager>(),
                      c.Resolve<ParticleManager>(), c.Resolve<Barricade::Factory>());
}

void GridManager::DependencyInjection(AssetsConfiguration* assets, LevelsConfiguration* levels,
                                      GameplayConfiguration* gameplay, GameManager* game,
                                      ParticleManager* particles, Barricade::Factory* factory) {
  assetsConfig = assets;
  levelConfig = levels;
  gameplayConfig = gameplay;
  gameManager = game;
  particleManager = particles;
  barricadeFactory = factory;
}

// At GRID priority the grid stands, and a tap's elimination has begun, before
// any other listener of the same message runs.
constinit const ListenerSet<GridManager> GridManager::LISTENERS{
    Listen<Message::StartTutorial, &GridManager::StartTutorial>(ListenerPriority::GRID),
    Listen<Message::StartLevel, static_cast<void (GridManager::*)(Level*)>(
                                    &GridManager::GenerateGrid)>(ListenerPriority::GRID),
    Listen<Message::LoadLevel, static_cast<void (GridManager::*)(const GameData&)>(
                                   &GridManager::GenerateGrid)>(ListenerPriority::GRID),
    Listen<Message::OnTap, &GridManager::FindNode>(ListenerPriority::GRID),
};

void GridManager::OnEnable() { LISTENERS.AddAll(this); }

void GridManager::OnDisable() { LISTENERS.RemoveAll(this); }

void GridManager::GenerateGrid(Level* level) {
  // A null level is accepted and leaves the grid without an arrows manager.
  arrowsManager = level ? level->ArrowsManager : nullptr;
  Build();
}

// The saved barricades come from the progress record in Decorate.
void GridManager::GenerateGrid(const GameData&) {
  arrowsManager = gameManager->CurrentLevel ? gameManager->CurrentLevel->ArrowsManager : nullptr;
  Build();
}

void GridManager::StartTutorial() {
  arrowsManager = gameManager->CurrentLevel ? gameManager->CurrentLevel->ArrowsManager : nullptr;
  Build();
}

void GridManager::Build() {
  const int w = levelConfig->GridSize.x;
  const int h = levelConfig->GridSize.y;
  if (w <= 0 || h <= 0)
    throw std::invalid_argument("LevelsConfiguration.GridSize " + Size(w, h) +
                                " has no cells; the grid is not built");
  // The new grid is made in locals, so an exception while the nodes are created leaves the
  // previous grid untouched.
  Array2D<GridNode*> grid(w, h);
  std::vector<std::unique_ptr<GridNode>> made;
  made.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      // Cells lie one unit apart and are centred on the origin: with w = 5, x = 0 lands on -2 and
      // x = 4 on 2.
      engine::Vec3 position(static_cast<float>(x) - (static_cast<float>(w) - 1) * 0.5f, 0,
                            static_cast<float>(y) - (static_cast<float>(h) - 1) * 0.5f);
      made.push_back(std::make_unique<GridNode>(x, y, position));
      grid(x, y) = made.back().get();
    }
  }
  // Grid is replaced first, because assigning nodes destroys the old nodes and Grid must no longer
  // point at them. Moving made hands over the owning pointers without moving the nodes, so the
  // addresses in Grid stay valid.
  Grid = std::move(grid);
  nodes = std::move(made);
  Decorate();
}

void GridManager::Decorate() {
  const PlayerProgress& progress = gameManager->Progress;
  auto place = [this](GridNode* node) {
    Barricade* barricade = barricadeFactory->Create(assetsConfig->BarricadePrefab, node->Position,
                                                    engine::Quat(1, 0, 0, 0), &transform());
    node->Barricade = barricade;
    return barricade;
  };
  // Bad data is found before anything is placed, so a failed build leaves no
  // half-decorated grid behind.
  if (progress.IsLevelSaved && progress.GameData) {
    const auto& saved = progress.GameData->Barricades;
    for (size_t i = 0; i < saved.size(); ++i) {
      const engine::Vec2Int at = saved[i].Index;
      if (!Grid.Contains(at.x, at.y))
        throw std::out_of_range("Saved barricade " + std::to_string(i) + " of level \"" +
                                progress.GameData->LevelName + "\" stands on (" +
                                std::to_string(at.x) + ", " + std::to_string(at.y) +
                                "), outside the " + Size(Width(), Height()) + " grid");
    }
    // A new barricade starts with 3 points, so the saved value is applied after placing it: a
    // saved 1 sinks it to height 1 - 3 = -2.
    for (const BarricadeData& entry : saved) place((*this)[entry.Index])->SetHP(entry.HP);
    // The snapshot replaces the decoration table even when its list is empty; otherwise barricades
    // lost before the save would come back.
    return;
  }
  const LevelData* level = gameManager->CurrentLevelData.get();
  if (!level) return;
  const engine::Vec2Int table = level->Decorations.GridSize();
  // A table larger than the grid is accepted, and its surplus columns and rows are not read.
  if (table.x < Width() || table.y < Height())
    throw std::out_of_range("Level \"" + level->Name() + "\": the decoration table is " +
                            Size(table.x, table.y) + " but the grid is " + Size(Width(), Height()));
  // The table's rows run opposite to the grid's: with a height of 7, the front row y = 6 reads
  // table row 0 and the entry row y = 0 reads table row 6.
  for (int x = 0; x < Width(); ++x)
    for (int y = 0; y < Height(); ++y)
      if (LevelData::IsBarricadeCell(level->Decorations.Get(x, Height() - 1 - y)))
        place(Grid(x, y));
}

GridNode* GridManager::NodeOf(const Enemy* enemy) const {
  // The last match counts, as the elimination has always taken it.
  GridNode* found = nullptr;
  // Without this check a null enemy would match an empty cell, whose Enemy is null as well.
  if (!enemy) return found;
  for (int x = 0; x < Width(); ++x)
    for (int y = 0; y < Height(); ++y)
      if (Grid(x, y)->Enemy == enemy) found = Grid(x, y);
  return found;
}

void GridManager::FindNode(Enemy* enemy) {
  GridNode* node = NodeOf(enemy);
  if (!node || node->Frozen) return;
  StartRoutine(EliminationSeq(node));
}

std::vector<GridNode*> GridManager::GridToList() const {
  return std::vector<GridNode*>(Grid.begin(), Grid.end());
}

std::vector<Enemy*> GridManager::PredictAttackers() {
  std::vector<Enemy*> attackers;
  // Before the first level starts the grid has no cells, so there is nobody to predict.
  if (Width() == 0 || Height() == 0 || !levelConfig) return attackers;
  // The same re-pack as a turn's, on a copy of the cells: a taken tap thaws
  // the grid before it.
  RulesBoard board = Rules();
  for (int i = 0; i < board.Size(); ++i) board[i].frozen = false;
  // origin tells which cell the enemy on each re-packed cell came from; an entry equal to its own
  // index means that the enemy did not move.
  const std::vector<int> origin =
      TurnRules::Repack(board, TurnRules::MarchLength(board, levelConfig->StartHeight));
  GridNode* const* cells = Grid.begin();
  // A strike comes only from an enemy standing on a front-row cell it kept.
  auto standing = [&origin, cells](int cell) {
    // The order of the two tests matters. The live node is read only where the enemy kept its
    // cell, because after a move the node would still hold someone else or nobody. The position
    // test then leaves out an enemy that is assigned to the cell but has not yet reached it.
    return origin[static_cast<size_t>(cell)] == cell &&
           Vector3Extensions::Approximately(cells[cell]->Enemy->transform().Position(),
                                            cells[cell]->Position);
  };
  // A negative barricade index marks a blow at the castle; blows that land on a barricade are left
  // out.
  TurnRules::Blows(board, standing, [&attackers, cells](int attacker, int barricade) {
    if (barricade < 0) attackers.push_back(cells[attacker]->Enemy);
  });
  return attackers;
}

int32_t GridManager::GetMaxColLength() const { return TurnRules::MaxColumnLength(Rules()); }

int GridManager::SortNodes(const GridNode* a, const GridNode* b) const {
  if (a->Y != b->Y) return a->Y > b->Y ? -1 : 1;
  // With a width of 5 the centre is 2, so on one row X = 0 at distance 2 sorts before X = 1 at
  // distance 1, while X = 0 and X = 4 are equal. The distances are whole or half numbers, which
  // floats hold exactly, so comparing them with == is reliable.
  const float centre = (static_cast<float>(Width()) - 1) * 0.5f;
  const float da = std::fabs(static_cast<float>(a->X) - centre);
  const float db = std::fabs(static_cast<float>(b->X) - centre);
  if (da == db) return 0;
  return da > db ? -1 : 1;
}

// ---- Cluster rules ----

RulesBoard GridManager::Rules() const {
  RulesBoard board;
  FillRulesBoard(board);
  return board;
}

void GridManager::FillRulesBoard(RulesBoard& board) const {
  // A board that already has the right size is not reset, so it still holds the values of the last
  // read until the loop overwrites them.
  if (board.Width() != Width() || board.Height() != Height()) board.Reset(Width(), Height());
  GridNode* const* cells = Grid.begin();  // column by column: index x * Height + y
  for (int i = 0; i < board.Size(); ++i) {
    const GridNode* n = cells[i];
    RulesBoard::Cell& c = board[i];
    c.unknown = false;
    c.frozen = n->Frozen;
    // Zero means no barricade, so one that is still on its node counts at least one point and
    // keeps blocking even with no points left.
    c.barricade = n->Barricade ? std::max(n->Barricade->HP(), 1) : 0;
    if (const Enemy* e = n->Enemy) {
      c.enemy = true;
      c.type = e->Type;
      c.color = e->Color;
    } else {
      // Type and colour are reset too, or a reused board would keep those of an enemy that has
      // since gone.
      c.enemy = false;
      c.type = EnemyType::Regular;
      c.color = MatColor::None;
    }
  }
}

bool GridManager::IsOnGrid(const GridNode* node) const {
  // Matching coordinates are not enough, as a node of another grid can have the same X and Y, so
  // the pointer itself is compared. The bounds come first because the lookup needs a valid cell.
  return node && Grid.Contains(node->X, node->Y) && Grid(node->X, node->Y) == node;
}

std::vector<int> GridManager::IndicesOf(const std::vector<GridNode*>& listed) const {
  std::vector<int> indices;
  indices.reserve(listed.size());
  // Nodes that are not on this grid are dropped, so the result can be shorter than the input.
  for (const GridNode* n : listed)
    if (IsOnGrid(n)) indices.push_back(n->X * Height() + n->Y);
  return indices;
}

void GridManager::AppendNodes(const std::vector<int>& indices, size_t from,
                              std::vector<GridNode*>& listed) const {
  GridNode* const* cells = Grid.begin();
  for (size_t i = from; i < indices.size(); ++i) listed.push_back(cells[indices[i]]);
}

void GridManager::GetRegularCluster(GridNode* node, MatColor color,
                                    std::vector<GridNode*>& visited) {
  if (!IsOnGrid(node)) {
    // A node of another grid can only be compared by identity.
    if (!node || !node->Enemy || Listed(visited, node)) return;
    if (node->Enemy->Color != color && !TurnRules::JoinsAnyColour(node->Enemy->Type)) return;
    visited.push_back(node);
    return;
  }
  FillRulesBoard(rules);
  std::vector<int> listed = IndicesOf(visited);
  // Taken from the index list and not from visited, whose size differs when it holds nodes of
  // another grid. Whatever Cluster appends from this mark on is new, and only that is added to
  // visited.
  const size_t before = listed.size();
  TurnRules::Cluster(rules, node->X * Height() + node->Y, color, listed);
  AppendNodes(listed, before, visited);
}

// The layer belongs to the game object and is not on the board, so it is tested here; freezing and
// lone enemies are left to TurnRules.
bool GridManager::AcceptsTap(GridNode* node, int layerMask) {
  Enemy* e = node ? node->Enemy : nullptr;
  if (!e || !IsOnGrid(node) || !engine::Physics::LayerInMask(e->gameObject().Layer(), layerMask))
    return false;
  FillRulesBoard(rules);
  return TurnRules::Accepts(rules, node->X * Height() + node->Y);
}

bool GridManager::AnyTapAccepted(int layerMask) {
  FillRulesBoard(rules);
  GridNode* const* cells = Grid.begin();
  // The callback reads the enemy's layer without a null test, so it may be asked only about cells
  // that hold an enemy.
  return TurnRules::AnyAccepted(rules, [cells, layerMask](int cell) {
    return engine::Physics::LayerInMask(cells[cell]->Enemy->gameObject().Layer(), layerMask);
  });
}

void GridManager::FreezeColumn(GridNode* ice) {
  if (!IsOnGrid(ice)) return;
  const int cell = ice->X * Height() + ice->Y;
  // The column is chosen on a copy of the board; the nodes themselves change only in ShowFreeze.
  std::vector<int> column;
  TurnRules::IceColumn(Rules(), cell, column);
  ShowFreeze(cell, column);
}

void GridManager::ShowFreeze(int ice, const std::vector<int>& frozen) {
  GridNode* const* cells = Grid.begin();
  for (int cell : frozen) {
    GridNode* n = cells[cell];
    n->Frozen = true;
    if (n->Enemy) n->Enemy->Freeze();
  }
  // The trail runs along the ice's whole column, however few of its cells were frozen.
  const std::vector<GridNode*> column = MatrixExtensions::GetCol(Grid, cells[ice]->X);
  particleManager->SpawnIceTrail(column.front()->Position, column.back()->Position);
}

std::vector<GridNode*> GridManager::RegularNodes() const {
  std::vector<GridNode*> regulars;
  for (GridNode* n : GridToList())
    if (n->Enemy && n->Enemy->Type == EnemyType::Regular) regulars.push_back(n);
  return regulars;
}

Enemy* GridManager::GetRandomEnemy() {
  const std::vector<GridNode*> candidates = RegularNodes();
  // The random draw needs at least one candidate.
  if (candidates.empty()) return nullptr;
  return CollectionsExtensions::RandomElement(candidates)->Enemy;
}

Enemy* GridManager::SpawnRandomModifier() { return TurnIntoModifier(RegularNodes()); }

// Neither layer nor freeze is tested here, so callers narrow the list themselves:
// SpawnRandomModifier passes all regular nodes, SpawnModifierOnDeadBoard only those that can be
// tapped.
Enemy* GridManager::TurnIntoModifier(const std::vector<GridNode*>& candidates) {
  const int32_t level = gameManager->Progress.Level;
  if (level == 0 || candidates.empty()) return nullptr;
  Enemy* e = CollectionsExtensions::RandomElement(candidates)->Enemy;
  if (level == 1)
    e->ChangeType(EnemyType::Lighting);
  else
    e->ChangeType(static_cast<EnemyType>(engine::Random::Range(1, 4)));
  return e;
}

Enemy* GridManager::SpawnModifierOnDeadBoard(int layerMask) {
  std::vector<GridNode*> tappable = RegularNodes();
  // Turning a frozen enemy or one on another layer would leave the board as stuck as before,
  // because AcceptsTap refuses both.
  std::erase_if(tappable, [layerMask](const GridNode* n) {
    return n->Frozen || !engine::Physics::LayerInMask(n->Enemy->gameObject().Layer(), layerMask);
  });
  Enemy* turned = TurnIntoModifier(tappable);
  if (turned) IntroduceModifier(turned);
  return turned;
}

void GridManager::MarchWithoutTap() {
  // As a taken tap does, the march thaws the grid before the formation moves.
  for (GridNode* n : GridToList()) {
    if (!n->Frozen) continue;
    n->Frozen = false;
    if (n->Enemy) n->Enemy->Unfreeze();
  }
  // Measured after the thaw, since Rules copies the frozen flags and frozen cells would hold the
  // formation back.
  marchLength = TurnRules::MarchLength(Rules(), levelConfig->StartHeight);
  UpdateGrid(marchLength);
  moved = true;
  // The attackers are collected after UpdateGrid, so they are judged on the new front row.
  // EnemiesApproach then carries the same length the grid was re-packed with.
  Messenger::Broadcast<Message::AttackCastle>(GetAttackers());
  Messenger::Broadcast<Message::EnemiesApproach>(marchLength);
}

std::vector<GridNode*> GridManager::GetBestCombo() {
  FillRulesBoard(rules);
  // Marks cells that need not start another flood. It is not passed to Cluster, so a fire or ice
  // enemy between two colours can count in the clusters of both.
  std::vector<char> seen(static_cast<size_t>(rules.Size()), 0);
  std::vector<int> best;
  for (int i = 0; i < rules.Size(); ++i) {
    if (!rules[i].enemy || seen[static_cast<size_t>(i)]) continue;
    std::vector<int> current = TurnRules::Cluster(rules, i);
    // The cells are marked before the comparison, because moving current into best leaves it
    // without dependable contents.
    for (int c : current) seen[static_cast<size_t>(c)] = 1;
    if (current.size() > best.size()) best = std::move(current);
  }
  std::vector<GridNode*> found;
  AppendNodes(best, 0, found);
  return found;
}
