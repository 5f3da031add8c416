#pragma once
// Opens and closes the game's screens: creates each from its template on first
// request, keeps the ones it opened, and shows the HUD when play starts and the
// win or lose popup when the level ends.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "types/GameState.h"
#include "ui/GUIScreen.h"

class GUIConfiguration;

template <class C>
class ListenerSet;

class GUIManager : public engine::Component {
 public:
  // Delays from the state change to the popup, in seconds of real time.
  static constexpr float WIN_POPUP_DELAY = 0.3f;
  static constexpr float LOSE_POPUP_DELAY = 0.5f;

  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GUIScreen::Factory* GUIScreenFactory,
                           GUIConfiguration* guiConfiguration);

  void OnEnable() override;
  void OnDisable() override;

  // The screen of that type already made (as it is), else a new one from its
  // template, set up and opened as asked; none (and an error line) when no
  // template has that type.
  GUIScreen* GetGUIScreen(GUIScreenType guiScreenType, bool autoSetup, bool autoOpen);
  // Closes the first screen of that type and forgets it at once.
  void RemoveGUIScreen(GUIScreenType guiScreenType);
  void OnGameStatePreChange(GameState newGameState, GameState previousGameState);
  // The short "No moves" notice while the board is re-coloured, when the
  // content has a Reshuffle screen; it closes itself.
  void ShowNoMoves(int32_t recoloured);
  static constexpr float NO_MOVES_SECONDS = 1.2f;
  // For buttons: the whole interface ignores input for a moment.
  void ButtonOnClick();

  // The screens made and not removed, in creation order; a screen closed by
  // itself stays listed and reads as none once destroyed.
  std::vector<GUIScreen*> AllOpenedUIScreens() const;

 private:
  // Its bus listeners, added by OnEnable and removed by OnDisable.
  static const ListenerSet<GUIManager> LISTENERS;

  struct OpenedScreen {
    engine::Weak<GUIScreen> screen;
    ::GUIScreenType type;
  };
  std::vector<OpenedScreen> allOpenedUIScreens;
  GUIScreen::Factory* GUIScreenFactory = nullptr;
  GUIConfiguration* guiConfiguration = nullptr;
};
