#pragma once
// The ground of a level, laid when the level starts (the grid's size is known
// then): grass all round, a dirt road from the wait queues over the grid to
// the castle, and the grid's cells marked as flagstones of two shades.
#include <cstdint>

#include "core/Level.h"
#include "persistence/GameData.h"
#include "platform/render/DrawQueue.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class LevelsConfiguration;

template <class C>
class ListenerSet;

class GridGround : public engine::Component {
 public:
  // Heights of the layers above the ground plane, so none flickers through
  // another, and all under the blob shadows, which fall on them.
  static constexpr float ROAD_HEIGHT = 0.01f;
  static constexpr float CELL_HEIGHT = 0.02f;
  static_assert(CELL_HEIGHT < engine::DrawQueue::SHADOW_PLANE_HEIGHT);
  // A cell's stone, of the one-unit cell.
  static constexpr float CELL_SIZE = 0.9f;
  // The grass, which the scene's camera clears the screen to.
  static constexpr engine::Vec4 GRASS{0.49f, 0.76f, 0.34f, 1.0f};

  // The ground's colours: tufts of two shades on the grass, the road and its
  // edges, the cells' two stones. A level's look sets them before the ground
  // is laid; these are the meadow's.
  struct Colors {
    engine::Vec4 tuftDark{0.42f, 0.68f, 0.30f, 1};
    engine::Vec4 tuftLight{0.58f, 0.84f, 0.40f, 1};
    engine::Vec4 road{0.90f, 0.77f, 0.55f, 1};
    engine::Vec4 roadEdge{0.72f, 0.58f, 0.38f, 1};
    engine::Vec4 stoneA{0.95f, 0.86f, 0.68f, 1};
    engine::Vec4 stoneB{0.86f, 0.75f, 0.56f, 1};
  };
  void SetColors(const Colors& colors) { colors_ = colors; }
  const Colors& GetColors() const { return colors_; }

  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(LevelsConfiguration* levelsConfig);

  void OnEnable() override;
  void OnDisable() override;

  // Lays the ground for a grid of this many columns and rows (once per level).
  void Lay(int32_t columns, int32_t rows);
  int32_t CellCount() const { return cells; }

 private:
  // Its bus listeners, added by OnEnable and removed by OnDisable.
  static const ListenerSet<GridGround> LISTENERS;

  void StartTutorial();
  void StartLevel(Level* level);
  void LoadLevel(const GameData& gameData);
  void LayForLevel();

  LevelsConfiguration* levelsConfig = nullptr;
  bool laid = false;
  int32_t cells = 0;
  Colors colors_;
};
