#pragma once
// The battle grid of the current level: a W x H array of cells holding the
// enemy assigned to each, an optional barricade and a freeze flag. Built from
// scratch by whichever start message arrives (at the grid's priority, before every
// other listener of it). It also runs the cluster rules and the elimination.
#include <cstdint>
#include <memory>
#include <vector>

#include "grid/Barricade.h"
#include "grid/Elimination.h"
#include "grid/GridNode.h"
#include "grid/RulesBoard.h"
#include "platform/scene/Component.h"
#include "types/EnemyType.h"
#include "types/MatColor.h"
#include "util/Array2D.h"

class AssetsConfiguration;
class GameplayConfiguration;
class LevelsConfiguration;
class GameManager;
class ParticleManager;
class ArrowsManager;
class GameData;
class Level;
class Enemy;
template <class C>
class ListenerSet;

class GridManager : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(AssetsConfiguration* assetsConfig, LevelsConfiguration* levelConfig,
                           GameplayConfiguration* gameplayConfig, GameManager* gameManager,
                           ParticleManager* particleManager, Barricade::Factory* barricadeFactory);

  void OnEnable() override;
  void OnDisable() override;

  // Grid(x, y): x the column, y the row (0 = entry row, Height - 1 = front row).
  // Empty until the first level starts.
  Array2D<GridNode*> Grid;

  int32_t Width() const { return Grid.GetLength(0); }
  int32_t Height() const { return Grid.GetLength(1); }
  GridNode* operator[](engine::Vec2Int v) const { return Grid(v.x, v.y); }

  // Start handlers.
  void GenerateGrid(Level* level);
  void GenerateGrid(const GameData& snapshot);
  void StartTutorial();
  // Places the barricades: from the snapshot of a saved level, else from the
  // level's decoration table.
  void Decorate();

  // A tap: finds the enemy's cell and, unless it is frozen, starts the
  // elimination there. An enemy on no cell (still queued) is ignored.
  void FindNode(Enemy* enemy);
  // The cell the enemy is assigned to (the last in grid order), or nullptr.
  GridNode* NodeOf(const Enemy* enemy) const;

  // Every node, x outer and y inner, both ascending.
  std::vector<GridNode*> GridToList() const;
  int32_t GetMaxColLength() const;
  // Larger Y first; on equal Y the node farther from the centre column first.
  int SortNodes(const GridNode* a, const GridNode* b) const;
  int ReverseSortNodes(const GridNode* a, const GridNode* b) const { return -SortNodes(a, b); }

  ::ArrowsManager* ArrowsManager() const { return arrowsManager; }

  // The cells as plain values, as the turn's rules (grid/TurnRules) read
  // them: a barricade counts its hit points (at least one), nothing is unknown.
  RulesBoard Rules() const;
  void FillRulesBoard(RulesBoard& board) const;

  // Cluster rules, asked of grid/TurnRules on the cells as they stand. Each
  // appends to a caller's list and treats a node already in it as visited;
  // the order of appending is the order the elimination later works in.
  //
  // Depth-first flood fill through enemies of `color` (neighbours left,
  // right, below, above). Fire and ice enemies join whatever their colour
  // but do not extend the cluster; frozen enemies join like any other.
  void GetRegularCluster(GridNode* node, MatColor color, std::vector<GridNode*>& visited);
  // Whether a tap on the node would be taken: an enemy on a layer of
  // `layerMask`, not frozen, and not a lone regular or viking enemy.
  bool AcceptsTap(GridNode* node, int layerMask);
  bool AnyTapAccepted(int layerMask);
  // Freezes every enemy of the ice node's column and sends the ice trail
  // along it.
  void FreezeColumn(GridNode* ice);
  // Turns a random regular enemy into a modifier (never on the first level,
  // only lightning on the second); the enemy turned, or nullptr.
  Enemy* SpawnRandomModifier();
  // A board that takes no tap gets a way on: a random regular enemy the
  // player can tap (on a layer of `layerMask`, not frozen) turns into a
  // modifier as a big combo's reward does, for a lone modifier always goes
  // off; the second tutorial follows if modifiers are new to the player.
  // The enemy turned, or nullptr (the first level, or no such enemy).
  Enemy* SpawnModifierOnDeadBoard(int layerMask);
  // The other way on, where no modifier can be given: the grid thaws and the
  // enemies march and strike as after a turn, and the next wave comes.
  void MarchWithoutTap();
  // A random regular enemy on the grid, or nullptr.
  Enemy* GetRandomEnemy();
  // The largest regular cluster on the grid; the first found wins a tie.
  std::vector<GridNode*> GetBestCombo();

  // One accepted tap's turn, as a timed routine on the grid manager that
  // plays grid/Elimination's parts: a lone regular or viking enemy is refused
  // (nothing happens); otherwise input is locked, the arrows fly, the cluster
  // falls, fire, lightning and ice chain 0.1 s apart, the formation is
  // re-packed and OnCombo reports the counts.
  engine::Routine EliminationSeq(GridNode* node);
  // Removes the enemies an elimination reached, with their effects (vikings
  // only lose their helmet).
  void DestroyRegulars(const std::vector<Elimination::Hit>& hits, EnemyType deathCause);
  // Removes one triggered modifier with its explosion.
  void DestroyModifier(GridNode* node, EnemyType type);
  // Re-packs the enemy assignments column by column: forward by up to
  // marchLength cells, then back so each column's run starts at row
  // marchLength. Frozen cells and barricades stay put and block.
  void UpdateGrid(int32_t marchLength);
  // The enemies standing in the front row; an enemy standing behind a
  // barricade strikes it instead.
  std::vector<Enemy*> GetAttackers();
  // The enemies that will strike the castle at the end of the next turn
  // unless that turn's tap takes them (or their column): those GetAttackers
  // would find if the next tap thawed the grid and re-packed it without
  // removing anyone, asked of TurnRules on a copy. Grid order.
  std::vector<Enemy*> PredictAttackers();
  // A tap the grid refuses: its enemy wobbles and a soft sound plays; the
  // board, the input and the bus are left alone.
  void RefuseTap(GridNode* node);
  // The combo's tier (ComboTier) felt at the end of the turn: sparks over the
  // tapped cell and a shake of the view, both growing with the tier.
  void CelebrateCombo(engine::Vec3 tapped);
  static constexpr float SHAKE_SECONDS = 0.35f;
  // Each listener's answer to OnCombo: the first "not won" sends the attack
  // and the advance.
  void OnComboAnswer(bool levelWon);
  int32_t ComboCount() const { return comboCount; }
  int32_t VikingCombo() const { return vikingCombo; }

 private:
  // Its bus listeners, added by OnEnable and removed by OnDisable.
  static const ListenerSet<GridManager> LISTENERS;

  // Builds the grid for the game manager's current level.
  void Build();

  AssetsConfiguration* assetsConfig = nullptr;
  LevelsConfiguration* levelConfig = nullptr;
  GameplayConfiguration* gameplayConfig = nullptr;
  GameManager* gameManager = nullptr;
  ParticleManager* particleManager = nullptr;
  Barricade::Factory* barricadeFactory = nullptr;
  ::ArrowsManager* arrowsManager = nullptr;
  int32_t comboCount = 0;
  int32_t vikingCombo = 0;
  // Rows the formation moves this turn, and whether the answer to OnCombo has
  // already sent the enemies forward.
  int32_t marchLength = 1;
  bool moved = false;
  // The grid owns its nodes; Grid holds them by pointer.
  std::vector<std::unique_ptr<GridNode>> nodes;

  bool IsOnGrid(const GridNode* node) const;
  // The nodes holding a regular enemy, in grid order.
  std::vector<GridNode*> RegularNodes() const;
  // One of the candidates, drawn at random, turned into a modifier of the
  // kinds the level may have; nullptr on the first level or with none.
  Enemy* TurnIntoModifier(const std::vector<GridNode*>& candidates);
  // The second tutorial points at the player's first modifier, a second
  // after it appears.
  void IntroduceModifier(Enemy* turned);
  // Freezes the cells (board indices) of the ice's column and sends the trail.
  void ShowFreeze(int ice, const std::vector<int>& frozen);
  // The board indices (x * Height + y) of the listed nodes on this grid, and
  // the nodes of indices a rule appended from `from` on.
  std::vector<int> IndicesOf(const std::vector<GridNode*>& listed) const;
  void AppendNodes(const std::vector<int>& indices, size_t from,
                   std::vector<GridNode*>& listed) const;
  // The cells the rules last read; kept to spare the copy an allocation.
  RulesBoard rules;
};
