#pragma once
// The game's events. The numbers are stable: logs and tools refer to them.
#include <cstddef>
#include <cstdint>

enum class Message : int32_t {
  PreGameStateChange = 0,
  PostGameStateChange = 1,
  LockInput = 2,
  StartTutorial = 3,
  StartLevel = 4,
  LoadLevel = 5,
  OnTap = 6,
  EnemiesApproach = 7,
  AttackCastle = 8,
  OnAttack = 9,
  UpdateHP = 10,
  OnCombo = 11,
  Run = 12,
  ShowFirstTutorial = 13,
  ShowSecondTutorial = 14,
};

inline constexpr std::size_t kMessageCount = 15;

// The value's name as written in code ("OnTap"); "Unknown" for other values.
const char* MessageName(Message message);
