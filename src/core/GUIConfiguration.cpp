#include "core/GUIConfiguration.h"

#include "devconsole/GUISerializable.h"

std::optional<std::string> GUIConfiguration::GetGUIScreen(::GUIScreenType guiScreenType) const {
  for (const auto& screen : AllGUIScreens)
    if (screen.GUIScreenType == guiScreenType) return screen.Template;
  return std::nullopt;
}

bool GUIConfiguration::DeclareTunables() {
  using namespace KIVExtensions::ConfigGUI;
  using C = GUIConfiguration;
  // The bounds of every number are the content's (ContentRanges).
  return GUISerializableTable<C>()
      .Field("ForceSafeAreaForIphone", &C::ForceSafeAreaForIphone)
      .Field("winPanelDelay", &C::winPanelDelay)
      .Field("winPanelWithExplosivesDelay", &C::winPanelWithExplosivesDelay)
      .Field("privacyPolicyURL", &C::privacyPolicyURL)
      .Field("showScreenTime", &C::showScreenTime)
      .Field("hideScreenTime", &C::hideScreenTime)
      .Field("showPopupTime", &C::showPopupTime)
      .Field("hidePopusTime", &C::hidePopusTime)
      .Register();
}
