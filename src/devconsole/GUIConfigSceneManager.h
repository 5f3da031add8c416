#pragma once
// The console's long-lived manager: the one object that survives scene loads.
// It captures every message of the engine log for the whole run (stored in
// GUICONFIG_LOG and uploaded from there, see LogOutbox), the start-up's
// messages held before it existed first (StartupLog), shows the overlay button that opens the
// console scene, and switches between the game and the console.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "diagnostics/JsonDateTime.h"
#include "diagnostics/LogOutbox.h"
#include "diagnostics/LogRecord.h"
#include "diagnostics/LogSave.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"

namespace engine {
class Engine;
class GameObject;
class Scene;
}  // namespace engine

namespace KIVExtensions::ConfigGUI {

class GUIConfigSceneManager : public engine::Component {
 public:
  static constexpr const char* SETTINGS_SCENE = "GUIConfiguratorSettingsScene";
  static constexpr const char* OBJECT_NAME = "GUIConfigSceneManager";
  static constexpr const char* OVERLAY_BUTTON_NAME = "GUIConfigOverlayButton";

  // The active manager, or nullptr before the first one has woken.
  static GUIConfigSceneManager* Instance() { return instance; }
  // Builds the manager's object, with its overlay button, in `scene` (the Main
  // scene's builder calls this on every load; only the first manager of the
  // run stays). Returns the new component.
  static GUIConfigSceneManager* Create(engine::Scene& scene);

  // The captured entries, oldest first (the live list).
  const std::deque<Log>& LOG() const;
  // The handler of the engine's log stream.
  void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type);
  // Kept for the console; clearing is not offered, the log only grows.
  void ClearLog() {}

  // Load the game's main scene, or the console scene, at the next frame.
  void GoToGame();
  void GoToSettings();

  // The overlay's root (a canvas holding the button); shown in every scene
  // but the console's.
  engine::GameObject* OverlayButton() const { return overlayButton.Get(); }
  // The upload of the stored log (tests look at it and set its limits).
  Networking::LogOutbox* Outbox() const { return outbox.get(); }
  // Where capture times come from (the wall clock unless a test sets one).
  void SetClock(std::function<JsonDateTime()> clock) { clock_ = std::move(clock); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Keeps the DEV button in the safe area's top-right corner as the screen changes.
  void Update() override;

 private:
  void OnActiveSceneChanged(const std::string& sceneName);

  static inline GUIConfigSceneManager* instance = nullptr;
  std::unique_ptr<LogSave> logSave;
  engine::Weak<engine::GameObject> overlayButton;
  int overlayShape = -1;  // the screen's shape the button was placed for
  std::function<JsonDateTime()> clock_ = &JsonDateTime::Now;
  engine::Engine* engine_ = nullptr;
  int logSubscription_ = 0;
  int sceneSubscription_ = 0;
  std::unique_ptr<Networking::LogOutbox> outbox;
};

}  // namespace KIVExtensions::ConfigGUI
