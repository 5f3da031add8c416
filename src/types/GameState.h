#pragma once
// The states a level passes through. The numbers are stable: content and logs
// refer to them.
#include <cstdint>

enum class GameState : int32_t {
  SplashScreen = 0,
  Settings = 1,
  PreGameplay = 2,
  Gameplay = 3,
  Pause = 4,
  Menu = 5,
  GameOverWin = 6,
  GameOverLose = 7,
};

// The state's name as written in code ("GameOverWin"); "Unknown" for other values.
const char* GameStateName(GameState state);
