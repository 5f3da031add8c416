#pragma once
// The battle grid of the current level: a W x H array of cells holding the
// enemy assigned to each, an optional barricade and a freeze flag. Built from
// scratch by whichever start message arrives (at priority -10, before every
// other listener of it). It also runs the cluster rules and the elimination.
#include <cstdint>
#include <memory>
#include <vector>

#include "grid/Barricade.h"
#include "grid/GridNode.h"
#include "platform/Component.h"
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

  // A tap: finds the enemy's cell and starts the elimination there. Filled in
  // with the elimination sequence.
  void FindNode(Enemy* enemy);

  // Every node, x outer and y inner, both ascending.
  std::vector<GridNode*> GridToList() const;
  int32_t GetMaxColLength() const;
  // Larger Y first; on equal Y the node farther from the centre column first.
  int SortNodes(const GridNode* a, const GridNode* b) const;
  int ReverseSortNodes(const GridNode* a, const GridNode* b) const { return -SortNodes(a, b); }

  ::ArrowsManager* ArrowsManager() const { return arrowsManager; }

 private:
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
  // The grid owns its nodes; Grid holds them by pointer.
  std::vector<std::unique_ptr<GridNode>> nodes;
};
