#include "diagnostics/GUIConfigSceneManager.h"

#include <exception>

#include "diagnostics/AspNetData.h"
#include "diagnostics/HttpsLogSender.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace KIVExtensions::ConfigGUI {

namespace {
constexpr const char* kMainScene = "Main";
}

GUIConfigSceneManager* GUIConfigSceneManager::Create(engine::Scene& scene) {
  engine::GameObject* root = scene.CreateObject(OBJECT_NAME);
  scene.CreateObject(OVERLAY_BUTTON_NAME, &root->transform());
  return root->AddComponent<GUIConfigSceneManager>();
}

void GUIConfigSceneManager::Awake() {
  if (instance && instance != this) {
    // The run already has its manager (the Main scene was loaded again).
    gameObject().GetScene().Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::GameObject* button = gameObject().FindChild(OVERLAY_BUTTON_NAME);
  if (!button) button = gameObject().GetScene().CreateObject(OVERLAY_BUTTON_NAME, &transform());
  overlayButton = button;
  gameObject().GetScene().GetEngine().Scenes().DontDestroyOnLoad(&gameObject());

  logSave = std::make_unique<LogSave>();
  logSave->Restore();
  logSave->SaveLog();
}

void GUIConfigSceneManager::OnEnable() {
  if (instance != this || logSubscription_) return;
  engine_ = &gameObject().GetScene().GetEngine();
  logSubscription_ = engine::Log::Subscribe(
      [this](const engine::LogMessage& m) { HandleLog(m.text, m.stackTrace, m.type); });
  sceneSubscription_ = engine_->Scenes().AddActiveSceneChangedListener(
      [this](const std::string&, const std::string& next) { OnActiveSceneChanged(next); });
  OnActiveSceneChanged(engine_->Scenes().ActiveName());
}

void GUIConfigSceneManager::OnDisable() {
  if (logSubscription_) engine::Log::Unsubscribe(logSubscription_);
  if (sceneSubscription_ && engine_) engine_->Scenes().RemoveActiveSceneChangedListener(sceneSubscription_);
  logSubscription_ = 0;
  sceneSubscription_ = 0;
}

void GUIConfigSceneManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

const std::deque<Log>& GUIConfigSceneManager::LOG() const {
  static const std::deque<Log> none;
  return logSave ? logSave->Logs() : none;
}

void GUIConfigSceneManager::HandleLog(const std::string& logString, const std::string& stackTrace,
                                      engine::LogType type) {
  if (!logSave) return;
  std::string uploadText =
      type == engine::LogType::Exception ? logString + "\n " + stackTrace : logString;
  // A failed save must not cost the upload; the failure still reaches stderr.
  std::exception_ptr saveError;
  try {
    logSave->Add(Log(type, clock_(), logString, stackTrace));
  } catch (...) {
    saveError = std::current_exception();
  }
  // Messages raised while an upload starts (its own failure, a settings
  // warning) are stored above but not uploaded: that would chain for ever.
  if (!uploading_) {
    uploading_ = true;
    try {
      Networking::HttpsLogSender::SendLogToServer(
          Networking::AspNetData(engine::LogTypeName(type), std::move(uploadText)));
    } catch (...) {
      uploading_ = false;
      throw;
    }
    uploading_ = false;
  }
  if (saveError) std::rethrow_exception(saveError);
}

void GUIConfigSceneManager::GoToGame() {
  gameObject().GetScene().GetEngine().Scenes().LoadScene(kMainScene);
}

void GUIConfigSceneManager::GoToSettings() {
  gameObject().GetScene().GetEngine().Scenes().LoadScene(SETTINGS_SCENE);
}

void GUIConfigSceneManager::OnActiveSceneChanged(const std::string& sceneName) {
  if (auto* button = overlayButton.Get()) button->SetActive(sceneName != SETTINGS_SCENE);
}

}  // namespace KIVExtensions::ConfigGUI
