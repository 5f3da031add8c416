#pragma once
// One cell of the battle grid. The grid owns its nodes; a node only refers to
// the enemy assigned to it and the barricade standing on it, and those
// references are cleared before the objects are destroyed.
#include <cstdint>
#include <memory>

#include "platform/scene/Transform.h"

class Enemy;
class Barricade;

class GridNode {
 public:
  GridNode(int32_t x, int32_t y, engine::Vec3 position) : X(x), Y(y), Position(position) {}

  const int32_t X;
  const int32_t Y;
  engine::Vec2Int Index() const { return {X, Y}; }
  // World position of the cell centre.
  const engine::Vec3 Position;

  // The enemy assigned to the cell; it may still be walking there.
  ::Enemy* Enemy = nullptr;
  // A cell with a barricade never holds an enemy.
  ::Barricade* Barricade = nullptr;
  // Set by an ice enemy, cleared by the next elimination.
  bool Frozen = false;

  // Knocks one point off the barricade half a second later (real time) and
  // removes it at zero: cleared from the cell at once, its object destroyed
  // 0.2 s after that. A cell without a barricade ignores the call.
  void DamageBarricade();

 private:
  // A blow still on its way finds a rebuilt grid gone and does nothing.
  std::shared_ptr<char> life = std::make_shared<char>(0);
};
