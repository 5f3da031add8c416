/*
 * Finds a screen type's template by scanning in list order; later duplicates lose.
 */
#include "core/GUIConfiguration.h"

std::optional<std::string> GUIConfiguration::GetGUIScreen(::GUIScreenType guiScreenType) const {
  for (const auto& screen : AllGUIScreens)
    if (screen.GUIScreenType == guiScreenType) return screen.Template;
  return std::nullopt;
}
