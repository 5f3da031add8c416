/*
 * Builds a level's ground out of flat, unlit shapes under one "Ground" object. Any of the three
 * start messages leads through LayForLevel to Lay, which takes the grid's size from the levels
 * configuration and does its work only once per component. Lay puts down tufts, then the road,
 * then the cells, each layer a little higher than the last. It copies the colours into new
 * materials, so SetColors has to come before the start message.
 */
#include "grid/GridGround.h"

#include <cmath>
#include <string>

#include "core/LevelsConfiguration.h"
#include "core/ListenerSet.h"
#include "platform/core/Container.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

using engine::Vec3;
using engine::Vec4;

namespace {

// Unlit: the ground faces the sky everywhere, so lighting would only tint it
// evenly, and flat colours are the cheapest pixels of the frame.
engine::MaterialRef Unlit(const char* name, Vec4 color) {
  return std::make_shared<engine::Material>(name, color, "unlit");
}

void Flat(engine::GameObject& parent, const std::string& name, engine::PrimitiveType type,
          Vec3 position, Vec3 scale, const engine::MaterialRef& material) {
  engine::GameObject* part = parent.GetScene().CreateObject(name, &parent.transform());
  part->transform().SetLocalPosition(position);
  part->transform().SetLocalScale(scale);
  part->AddComponent<engine::MeshRenderer>(engine::Primitives::Shared(type), material);
}

// The same tufts every time: the ground must not change between loads.
float Hash(int i, int salt) {
  // Keeping only the fraction of a large sine gives a number from 0 to 1 that depends on nothing
  // but i and salt; each salt gives the same tuft another number.
  const float v =
      std::sin(static_cast<float>(i) * 12.9898f + static_cast<float>(salt) * 78.233f) * 43758.5453f;
  return v - std::floor(v);
}

}  // namespace

void GridGround::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<LevelsConfiguration>());
}

void GridGround::DependencyInjection(LevelsConfiguration* levels) { levelsConfig = levels; }

constinit const ListenerSet<GridGround> GridGround::LISTENERS{
    Listen<Message::StartTutorial, &GridGround::StartTutorial>(ListenerPriority::DEFAULT),
    Listen<Message::StartLevel, &GridGround::StartLevel>(ListenerPriority::DEFAULT),
    Listen<Message::LoadLevel, &GridGround::LoadLevel>(ListenerPriority::DEFAULT),
};

void GridGround::OnEnable() { LISTENERS.AddAll(this); }

void GridGround::OnDisable() { LISTENERS.RemoveAll(this); }

void GridGround::StartTutorial() { LayForLevel(); }
void GridGround::StartLevel(Level*) { LayForLevel(); }
void GridGround::LoadLevel(const GameData&) { LayForLevel(); }

void GridGround::LayForLevel() {
  if (levelsConfig) Lay(levelsConfig->GridSize.x, levelsConfig->GridSize.y);
}

void GridGround::Lay(int32_t columns, int32_t rows) {
  // An empty size returns before laid is set, so a later call with a real size still lays the
  // ground.
  if (laid || columns <= 0 || rows <= 0) return;
  laid = true;
  engine::GameObject* ground = gameObject().GetScene().CreateObject("Ground", &transform());
  // This level's own materials, in its look's colours.
  const engine::MaterialRef grassDark = Unlit("GrassDark", colors_.tuftDark);
  const engine::MaterialRef grassLight = Unlit("GrassLight", colors_.tuftLight);
  const engine::MaterialRef road = Unlit("Road", colors_.road);
  const engine::MaterialRef roadEdge = Unlit("RoadEdge", colors_.roadEdge);
  const engine::MaterialRef stoneA = Unlit("CellStoneA", colors_.stoneA);
  const engine::MaterialRef stoneB = Unlit("CellStoneB", colors_.stoneB);
  const float width = static_cast<float>(columns);
  const float depth = static_cast<float>(rows);
  // The rows are centred on z = 0: with 7 rows front is 3 and they run from -3 to 3.
  const float front = (depth - 1.0f) * 0.5f;  // z of the front row

  // The grass itself is the camera's background (GRASS): no plane to fill the screen twice.
  for (int i = 0; i < 46; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    // With 6 columns a tuft's centre lies 4.2 to 10.2 units to either side, beyond the road's half
    // width of 3.4.
    const float x = side * (width * 0.5f + 1.2f + Hash(i, 1) * 6.0f);
    const float z = -24.0f + Hash(i, 2) * 34.0f;
    const float r = 0.6f + Hash(i, 3) * 1.3f;
    Flat(*ground, "Tuft", engine::PrimitiveType::Cylinder, Vec3(x, 0.003f, z),
         Vec3(r * 2.0f, 0.004f, r * 1.4f), i % 3 ? grassDark : grassLight);
  }

  // The road: from far behind the queues, over the grid, to the castle gate.
  const float roadBack = -28.0f;
  const float roadFront = front + 1.6f;
  const float roadWidth = width + 0.8f;
  // A plane is placed by its centre, so both ends are turned into a middle and a length: with 7
  // rows the front end is 4.6, the middle -11.7 and the length 32.6.
  const float roadMiddle = (roadBack + roadFront) * 0.5f;
  Flat(*ground, "Road", engine::PrimitiveType::Plane, Vec3(0.0f, ROAD_HEIGHT, roadMiddle),
       Vec3(roadWidth, 1.0f, roadFront - roadBack), road);
  // Each strip is 0.16 wide and centred 0.08 beyond the road's side, so it meets the road without
  // overlapping it; at one shared height an overlap would flicker.
  for (float side : {-1.0f, 1.0f})
    Flat(*ground, "RoadEdge", engine::PrimitiveType::Plane,
         Vec3(side * (roadWidth * 0.5f + 0.08f), ROAD_HEIGHT, roadMiddle),
         Vec3(0.16f, 1.0f, roadFront - roadBack), roadEdge);

  cells = 0;
  for (int32_t x = 0; x < columns; ++x) {
    for (int32_t y = 0; y < rows; ++y) {
      // The same mapping from cell to position as in GridManager::Build. The two must change
      // together, or the enemies would stand beside their stones.
      const Vec3 at(static_cast<float>(x) - (width - 1.0f) * 0.5f, CELL_HEIGHT,
                    static_cast<float>(y) - front);
      // Neighbouring cells differ by one in x + y, so the two shades alternate like a chessboard.
      Flat(*ground, "Cell", engine::PrimitiveType::Plane, at, Vec3(CELL_SIZE, 1.0f, CELL_SIZE),
           (x + y) % 2 ? stoneB : stoneA);
      ++cells;
    }
  }
}
