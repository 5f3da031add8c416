#pragma once
// A line of waiting enemies beside the grid, head first, one unit apart along
// -z from StartPoint. It owns no objects: its enemies are children of the
// EnemyManager.
#include <cstdint>
#include <vector>

#include "platform/scene/Transform.h"

class Enemy;

class WaitQueue {
 public:
  WaitQueue(int32_t id, engine::Vec3 startPoint, engine::Vec3 spawnPoint, int32_t size)
      : ID(id), StartPoint(startPoint), SpawnPoint(spawnPoint), Size(size) {}

  int32_t ID;
  engine::Vec3 StartPoint;
  engine::Vec3 SpawnPoint;
  int32_t Size;
  std::vector<Enemy*> Queue;

  int32_t Count() const { return static_cast<int32_t>(Queue.size()); }
  Enemy*& operator[](int32_t i) { return Queue.at(static_cast<size_t>(i)); }
  Enemy* operator[](int32_t i) const { return Queue.at(static_cast<size_t>(i)); }
  void Add(Enemy* enemy) { Queue.push_back(enemy); }
  void RemoveAt(int32_t i) { Queue.erase(Queue.begin() + i); }
  // World position of slot i.
  engine::Vec3 SlotPosition(int32_t i) const {
    return StartPoint + static_cast<float>(i) * engine::Vec3(0, 0, -1);
  }
};
