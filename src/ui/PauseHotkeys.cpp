/*
 * Turns Esc and P into opening or closing panels. Update looks through the opened screens on a key
 * press, closes the panel that is up or, with none, calls OpenPauseMenu, which makes its own
 * checks because it can also be called directly.
 */
#include "ui/PauseHotkeys.h"

#include "core/GameManager.h"
#include "platform/core/Container.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "ui/GUIManager.h"
#include "ui/GUIPause.h"
#include "ui/GUIScreen.h"
#include "ui/GUISettings.h"

void PauseHotkeys::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GameManager>(), c.Resolve<GUIManager>());
}

void PauseHotkeys::DependencyInjection(GameManager* game, GUIManager* gui) {
  gameManager = game;
  guiManager = gui;
}

void PauseHotkeys::Update() {
  const bool escape = engine::Input::GetKeyDown(engine::KeyCode::Escape);
  const bool p = engine::Input::GetKeyDown(engine::KeyCode::P);
  if (!escape && !p) return;
  // Only the screens still open count, not those fading out.
  GUISettings* settings = nullptr;
  GUIPause* pause = nullptr;
  for (GUIScreen* screen : guiManager->AllOpenedUIScreens()) {
    if (!screen) continue;
    if (!settings) settings = screen->GetComponent<GUISettings>();
    if (!pause) pause = screen->GetComponent<GUIPause>();
  }
  // Settings are tested first, so with both panels open Esc closes only the settings. P does
  // nothing here, and neither key reaches the pause menu beneath.
  if (settings) {
    if (escape) settings->Close();
  } else if (pause) {
    pause->Close();
  } else {
    OpenPauseMenu();
  }
}

bool PauseHotkeys::OpenPauseMenu() {
  if (gameManager->GetGameState() != GameState::Gameplay) return false;
  for (GUIScreen* screen : guiManager->AllOpenedUIScreens())
    if (screen && (screen->GetComponent<GUISettings>() || screen->GetComponent<GUIPause>()))
      return false;
  return guiManager->GetGUIScreen(GUIScreenType::Pause, true, true) != nullptr;
}
