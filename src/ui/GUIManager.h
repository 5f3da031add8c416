#pragma once
// Opens and closes the game's screens: creates each from its template on first
// request, keeps the ones it opened, and shows the HUD when play starts and the
// win or lose popup when the level ends.
#include <vector>

#include "core/GameState.h"
#include "platform/Component.h"
#include "ui/GUIScreen.h"

class GUIConfiguration;

class GUIManager : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GUIScreen::Factory* GUIScreenFactory, GUIConfiguration* guiConfiguration);

  void OnEnable() override;
  void OnDisable() override;

  // The screens below are filled in with the screen manager.
  GUIScreen* GetGUIScreen(GUIScreenType guiScreenType, bool autoSetup, bool autoOpen);
  void RemoveGUIScreen(GUIScreenType guiScreenType);
  void OnGameStatePreChange(GameState newGameState, GameState previousGameState);
  void ButtonOnClick();

  const std::vector<GUIScreen*>& AllOpenedUIScreens() const { return allOpenedUIScreens; }

 private:
  std::vector<GUIScreen*> allOpenedUIScreens;
  GUIScreen::Factory* GUIScreenFactory = nullptr;
  GUIConfiguration* guiConfiguration = nullptr;
};
