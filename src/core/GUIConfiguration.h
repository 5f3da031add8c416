#pragma once
// The screen templates the screen manager can open, and GUI settings.
#include <optional>
#include <string>
#include <vector>

#include "core/Configuration.h"
#include "types/GUIScreenType.h"

class GUIConfiguration : public Configuration {
 public:
  static constexpr const char* CLASS_NAME = "GUIConfiguration";
  const char* ClassName() const override { return CLASS_NAME; }

  // A screen template and the screen type its GUIScreen carries.
  struct ScreenTemplate {
    std::string Template;
    ::GUIScreenType GUIScreenType = ::GUIScreenType::Gameplay;
  };
  struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
  };

  std::vector<ScreenTemplate> AllGUIScreens;
  bool ForceSafeAreaForIphone = false;
  RectOffset SafeAreaPadding;
  bool AdsEnabled = false;
  float winPanelDelay = 1.5f;
  float winPanelWithExplosivesDelay = 1.5f;
  std::string privacyPolicyURL = "https://tapfort.example/privacy";
  float showScreenTime = 0.7f;
  float hideScreenTime = 0.7f;
  float showPopupTime = 0.7f;
  float hidePopusTime = 0.7f;

  // The template name of the first screen of that type, or none.
  std::optional<std::string> GetGUIScreen(::GUIScreenType guiScreenType) const;
};
