/*
 * Wires the menu's two buttons and holds the game through GamePause, with this component as the
 * holder, from OnEnable until Close, OnDisable or OnDestroy. The later releases do nothing,
 * because GamePause ignores a holder it no longer lists.
 */
#include "ui/GUIPause.h"

#include "audio/AudioManager.h"
#include "platform/core/Container.h"
#include "platform/ui/Button.h"
#include "ui/GUIManager.h"
#include "ui/GamePause.h"

void GUIPause::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GUIManager>());
}

void GUIPause::DependencyInjection(GUIManager* gui) { guiManager = gui; }

void GUIPause::Awake() {
  if (Resume) Resume->onClick.AddListener([this] { Close(); }, this);
  if (Settings) Settings->onClick.AddListener([this] { OpenSettings(); }, this);
}

void GUIPause::OnEnable() { GamePause::Hold(this); }

void GUIPause::OnDisable() { GamePause::Release(this); }

void GUIPause::OnDestroy() { GamePause::Release(this); }

void GUIPause::Close() {
  AudioManager::Play(Sound::Click);
  // Released before the removal, so time can run again while the menu fades out.
  GamePause::Release(this);
  guiManager->RemoveGUIScreen(GUIScreenType::Pause);
}

void GUIPause::OpenSettings() {
  AudioManager::Play(Sound::Click);
  // The menu keeps its own hold, so closing the settings leaves the game paused.
  guiManager->GetGUIScreen(GUIScreenType::Settings, true, true);
}
