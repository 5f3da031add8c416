/*
 * Drives the interface from game events: entering Gameplay requests the HUD, and the game-over
 * states request their popups after a delay. Each request goes through GetGUIScreen, which looks
 * in the list of opened screens before it asks the factory for a new one, and RemoveGUIScreen
 * takes the entry out again. Dependencies must be injected before the first event arrives, since
 * the handlers use the factory and configuration without checking them.
 */
#include "ui/GUIManager.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "core/GUIConfiguration.h"
#include "core/ListenerSet.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "ui/KIV_GUIEventSystemLock.h"

void GUIManager::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GUIScreen::Factory>(), c.Resolve<GUIConfiguration>());
}

void GUIManager::DependencyInjection(GUIScreen::Factory* factory, GUIConfiguration* configuration) {
  GUIScreenFactory = factory;
  guiConfiguration = configuration;
}

// Built at compile time, so the table is ready before any component is enabled, whatever the order
// of static initialisation.
constinit const ListenerSet<GUIManager> GUIManager::LISTENERS{
    Listen<Message::PreGameStateChange, &GUIManager::OnGameStatePreChange>(
        ListenerPriority::DEFAULT),
    Listen<Message::NoMoves, &GUIManager::ShowNoMoves>(ListenerPriority::DEFAULT),
};

void GUIManager::OnEnable() { LISTENERS.AddAll(this); }

void GUIManager::OnDisable() { LISTENERS.RemoveAll(this); }

// A listed type is returned without applying autoSetup or autoOpen, so repeated requests neither
// restart its fade nor add a second entry.
GUIScreen* GUIManager::GetGUIScreen(GUIScreenType type, bool autoSetup, bool autoOpen) {
  for (const OpenedScreen& opened : allOpenedUIScreens)
    if (opened.type == type) return opened.screen.Get();

  std::optional<std::string> templateName = guiConfiguration->GetGUIScreen(type);
  if (!templateName) {
    engine::Log::Error(std::string("No GUIScreen prefab with _panelType: ") +
                       GUIScreenTypeName(type));
    return nullptr;
  }
  GUIScreen* screen = GUIScreenFactory->Create(*templateName);
  // Listed before setup and opening, so a handler of the screen's PreOpenEvent that asks for the
  // same type finds this screen instead of creating another.
  allOpenedUIScreens.push_back({screen, type});
  if (autoSetup) screen->SetupPopup();
  if (autoOpen) screen->OpenPopup();
  return screen;
}

void GUIManager::RemoveGUIScreen(GUIScreenType type) {
  auto it = std::find_if(allOpenedUIScreens.begin(), allOpenedUIScreens.end(),
                         [type](const OpenedScreen& opened) { return opened.type == type; });
  if (it == allOpenedUIScreens.end()) return;
  // The pointer is taken out first because erase invalidates the iterator. With the entry gone
  // before the fade-out starts, a request during the fade makes a new screen.
  GUIScreen* screen = it->screen.Get();
  allOpenedUIScreens.erase(it);
  if (screen) screen->ClosePopup();
}

void GUIManager::OnGameStatePreChange(GameState newGameState, GameState) {
  switch (newGameState) {
    case GameState::Gameplay:
      GetGUIScreen(GUIScreenType::Gameplay, true, true);
      break;
    // Real-time delays: the popups come also while the game is paused.
    case GameState::GameOverWin:
      engine::Tweens::DelayedCall(this, WIN_POPUP_DELAY,
                                  [this] { GetGUIScreen(GUIScreenType::GameoverWin, true, true); });
      break;
    case GameState::GameOverLose:
      engine::Tweens::DelayedCall(this, LOSE_POPUP_DELAY, [this] {
        GetGUIScreen(GUIScreenType::GameoverLose, true, true);
      });
      break;
    default:
      break;
  }
}

void GUIManager::ShowNoMoves(int32_t) {
  // Asked here first because GetGUIScreen would log an error for a missing template, which is
  // allowed for this notice.
  if (!guiConfiguration->GetGUIScreen(GUIScreenType::Reshuffle)) return;  // content without one
  if (!GetGUIScreen(GUIScreenType::Reshuffle, true, true)) return;
  // Real time, as the popups: the notice goes also while the game is slowed.
  engine::Tweens::DelayedCall(this, NO_MOVES_SECONDS,
                              [this] { RemoveGUIScreen(GUIScreenType::Reshuffle); });
}

void GUIManager::ButtonOnClick() {
  AudioManager::Play(Sound::Click);
  // The lock is optional: with no instance in the scene the click only makes its sound.
  if (KIV_GUIEventSystemLock::instance) KIV_GUIEventSystemLock::instance->LockForTime();
}

std::vector<GUIScreen*> GUIManager::AllOpenedUIScreens() const {
  std::vector<GUIScreen*> screens;
  // Entries whose screen is gone are not filtered out, so callers must check each pointer for
  // null.
  for (const OpenedScreen& opened : allOpenedUIScreens) screens.push_back(opened.screen.Get());
  return screens;
}
