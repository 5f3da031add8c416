#pragma once
// Which screen a screen template is. The numbers are stable: content names the
// types, saved data may hold the numbers.
#include <cstdint>
#include <optional>
#include <string>

enum class GUIScreenType : int32_t {
  Gameplay = 0,
  GameoverWin = 1,
  GameoverLose = 2,
  CoinsCollection = 3,
  Reshuffle = 4,
  Tutorial = 5,
  Settings = 6,  // the gear's panel: music, effects, vibration, shapes
  Pause = 7,     // Esc or P on the desktop: resume or settings
  Example = 9999,
};

// "Gameplay" … "Example"; "Unknown" for other values.
const char* GUIScreenTypeName(GUIScreenType type);
// The type with that exact name, or none.
std::optional<GUIScreenType> ParseGUIScreenType(const std::string& name);
