#include "types/GameState.h"

// Gives each state a fixed text through a switch without a default, so a number outside the enum,
// such as 8, falls out of it to "Unknown".
const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::SplashScreen:
      return "SplashScreen";
    case GameState::Settings:
      return "Settings";
    case GameState::PreGameplay:
      return "PreGameplay";
    case GameState::Gameplay:
      return "Gameplay";
    case GameState::Pause:
      return "Pause";
    case GameState::Menu:
      return "Menu";
    case GameState::GameOverWin:
      return "GameOverWin";
    case GameState::GameOverLose:
      return "GameOverLose";
  }
  return "Unknown";
}
