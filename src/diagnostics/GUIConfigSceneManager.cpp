#include "diagnostics/GUIConfigSceneManager.h"

#include <exception>

#include "devconsole/GUIConfigSO.h"
#include "diagnostics/AspNetData.h"
#include "diagnostics/HttpsLogSender.h"
#include "platform/core/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace KIVExtensions::ConfigGUI {

namespace {

// Above every screen of the game, so the console is always one tap away.
constexpr int kOverlaySortingOrder = 1000;

// A small "DEV" button in the top-right corner, on a canvas of its own.
engine::GameObject* BuildOverlay(engine::Scene& scene, engine::Transform& parent) {
  using namespace engine::ui;
  RectTransform* overlay =
      RectTransform::CreateObject(scene, GUIConfigSceneManager::OVERLAY_BUTTON_NAME, &parent);
  overlay->gameObject().AddComponent<Canvas>()->sortingOrder = kOverlaySortingOrder;

  RectTransform* face = RectTransform::CreateObject(scene, "Button", &overlay->transform());
  face->SetAnchors(engine::Vec2(1, 1), engine::Vec2(1, 1));
  face->SetPivot(engine::Vec2(1, 1));
  face->SetSizeDelta(engine::Vec2(96, 56));
  face->SetAnchoredPosition(engine::Vec2(-20, -20));
  auto* image = face->gameObject().AddComponent<Image>();
  image->shape = Image::Shape::RoundedRectangle;
  image->cornerRadius = 14;
  image->color = engine::Vec4(0.08f, 0.08f, 0.1f, 0.65f);
  face->gameObject().AddComponent<Button>();

  RectTransform* caption = RectTransform::CreateObject(scene, "Label", &face->transform());
  caption->Stretch();
  auto* label = caption->gameObject().AddComponent<Text>();
  label->text = "DEV";
  label->fontSize = 26;
  label->bold = true;
  label->alignment = TextAnchor::MiddleCenter;
  label->wrap = false;
  return &overlay->gameObject();
}

}  // namespace

GUIConfigSceneManager* GUIConfigSceneManager::Create(engine::Scene& scene) {
  engine::GameObject* root = scene.CreateObject(OBJECT_NAME);
  BuildOverlay(scene, root->transform());
  return root->AddComponent<GUIConfigSceneManager>();
}

void GUIConfigSceneManager::Awake() {
  if (instance && instance != this) {
    // The run already has its manager (the Main scene was loaded again).
    gameObject().GetScene().Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::GameObject* overlay = gameObject().FindChild(OVERLAY_BUTTON_NAME);
  if (!overlay) overlay = BuildOverlay(gameObject().GetScene(), transform());
  overlayButton = overlay;
  if (auto* button = overlay->GetComponentInChildren<engine::ui::Button>(true))
    button->onClick.AddListener([this] { GoToSettings(); }, this);
  gameObject().GetScene().GetEngine().Scenes().DontDestroyOnLoad(&gameObject());

  logSave = std::make_unique<LogSave>();
  logSave->Restore();
  // A file that already holds the loaded log as written is kept as it is:
  // rewriting some two megabytes at every start would cost a phone for nothing.
  if (!logSave->FileInStep()) logSave->SaveLog();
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
  if (sceneSubscription_ && engine_)
    engine_->Scenes().RemoveActiveSceneChangedListener(sceneSubscription_);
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
  // The settings are read on every call, as the designers may point them elsewhere.
  gameObject().GetScene().GetEngine().Scenes().LoadScene(GUIConfigSO::Load().MainScene);
}

void GUIConfigSceneManager::GoToSettings() {
  gameObject().GetScene().GetEngine().Scenes().LoadScene(SETTINGS_SCENE);
}

void GUIConfigSceneManager::OnActiveSceneChanged(const std::string& sceneName) {
  if (auto* button = overlayButton.Get()) button->SetActive(sceneName != SETTINGS_SCENE);
}

}  // namespace KIVExtensions::ConfigGUI
