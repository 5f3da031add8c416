/*
 * Finds the template for a screen type and registers the tunable GUI members with the console.
 */
#include "core/GUIConfiguration.h"

#include "devconsole/GUISerializable.h"

std::optional<std::string> GUIConfiguration::GetGUIScreen(::GUIScreenType guiScreenType) const {
  // Walks the list in order, so of two entries with one type the first wins; an empty list gives
  // nullopt.
  for (const auto& screen : AllGUIScreens)
    if (screen.GUIScreenType == guiScreenType) return screen.Template;
  return std::nullopt;
}

bool GUIConfiguration::DeclareTunables() {
  using namespace KIVExtensions::ConfigGUI;
  using C = GUIConfiguration;
  // Only the time fields carry a NonNegative check; the flag and the URL are registered without
  // one.
  return GUISerializableTable<C>()
      .Field("ForceSafeAreaForIphone", &C::ForceSafeAreaForIphone)
      .Field("winPanelDelay", &C::winPanelDelay, NonNegative())
      .Field("winPanelWithExplosivesDelay", &C::winPanelWithExplosivesDelay, NonNegative())
      .Field("privacyPolicyURL", &C::privacyPolicyURL)
      .Field("showScreenTime", &C::showScreenTime, NonNegative())
      .Field("hideScreenTime", &C::hideScreenTime, NonNegative())
      .Field("showPopupTime", &C::showPopupTime, NonNegative())
      .Field("hidePopusTime", &C::hidePopusTime, NonNegative())
      .Register();
}
