/*
 * Converts screen types to text and back; parsing compares against the texts the naming switch
 * returns, so the two directions cannot disagree.
 */
#include "types/GUIScreenType.h"

namespace {

// Parsing walks this list because the numbers have a gap: Example is 9999, right after Pause at 7.
// A type left out here would still have a name but never be parsed.
constexpr GUIScreenType kAll[] = {
    GUIScreenType::Gameplay,        GUIScreenType::GameoverWin, GUIScreenType::GameoverLose,
    GUIScreenType::CoinsCollection, GUIScreenType::Reshuffle,   GUIScreenType::Tutorial,
    GUIScreenType::Settings,        GUIScreenType::Pause,       GUIScreenType::Example};

}  // namespace

const char* GUIScreenTypeName(GUIScreenType type) {
  switch (type) {
    case GUIScreenType::Gameplay:
      return "Gameplay";
    case GUIScreenType::GameoverWin:
      return "GameoverWin";
    case GUIScreenType::GameoverLose:
      return "GameoverLose";
    case GUIScreenType::CoinsCollection:
      return "CoinsCollection";
    case GUIScreenType::Reshuffle:
      return "Reshuffle";
    case GUIScreenType::Tutorial:
      return "Tutorial";
    case GUIScreenType::Settings:
      return "Settings";
    case GUIScreenType::Pause:
      return "Pause";
    case GUIScreenType::Example:
      return "Example";
  }
  return "Unknown";
}

std::optional<GUIScreenType> ParseGUIScreenType(const std::string& name) {
  // The match is exact, case included: "Pause" is found, "pause" and "Unknown" give none.
  for (GUIScreenType type : kAll)
    if (name == GUIScreenTypeName(type)) return type;
  return std::nullopt;
}
