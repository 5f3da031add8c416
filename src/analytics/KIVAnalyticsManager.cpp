/*
 * Turns game-state messages into start and finish reports for the engine's analytics service. It
 * listens only while enabled, and each message looks the service up through the component's scene.
 * The injected GameManager supplies the level number, so it must be set before an end state
 * arrives.
 */
#include "analytics/KIVAnalyticsManager.h"

#include <string>

#include "core/GameManager.h"
#include "core/LevelData.h"
#include "core/ListenerSet.h"
#include "platform/core/Engine.h"
#include "platform/device/Analytics.h"
#include "platform/scene/Scene.h"

void KIVAnalyticsManager::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GameManager>());
}

void KIVAnalyticsManager::DependencyInjection(GameManager* manager) { gameManager = manager; }

// constinit has the table built at compile time, so no other static initialiser can see it
// unfinished.
constinit const ListenerSet<KIVAnalyticsManager> KIVAnalyticsManager::LISTENERS{
    Listen<Message::PostGameStateChange, &KIVAnalyticsManager::OnGameStateChange>(
        ListenerPriority::DEFAULT),
};

void KIVAnalyticsManager::OnEnable() { LISTENERS.AddAll(this); }

void KIVAnalyticsManager::OnDisable() { LISTENERS.RemoveAll(this); }

void KIVAnalyticsManager::OnGameStateChange(GameState gameState, GameState) {
  auto& analytics = gameObject().GetScene().GetEngine().Service<engine::Analytics>();
  switch (gameState) {
    case GameState::Gameplay:
      analytics.GameStarted();
      break;
    case GameState::GameOverWin:
    // Both endings share one report: a loss at Progress.Level 3 sends false, 0.0 and "3".
    case GameState::GameOverLose:
      // Read now: a win raises Progress.Level only after this message.
      analytics.GameFinished(gameState == GameState::GameOverWin, 0.0f,
                             std::to_string(gameManager->Progress.Level));
      break;
    default:
      break;
  }
}
