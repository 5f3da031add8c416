#include "ui/GUIManager.h"

#include "core/GUIConfiguration.h"
#include "core/Messenger.h"

void GUIManager::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GUIScreen::Factory>(), c.Resolve<GUIConfiguration>());
}

void GUIManager::DependencyInjection(GUIScreen::Factory* factory, GUIConfiguration* configuration) {
  GUIScreenFactory = factory;
  guiConfiguration = configuration;
}

void GUIManager::OnEnable() {
  Messenger::AddListener(Message::PreGameStateChange, this, &GUIManager::OnGameStatePreChange, 0);
}

void GUIManager::OnDisable() {
  Messenger::RemoveListener(Message::PreGameStateChange, this, &GUIManager::OnGameStatePreChange);
}

// Filled in with the screen manager.
GUIScreen* GUIManager::GetGUIScreen(GUIScreenType, bool, bool) { return nullptr; }
void GUIManager::RemoveGUIScreen(GUIScreenType) {}
void GUIManager::OnGameStatePreChange(GameState, GameState) {}
void GUIManager::ButtonOnClick() {}
