#include "devconsole/GUIConfigSceneManager.h"

#include <algorithm>
#include <exception>

#include "devconsole/GUIConfigSO.h"
#include "diagnostics/LogOutbox.h"
#include "diagnostics/StartupLog.h"
#include "platform/core/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace KIVExtensions::ConfigGUI {

namespace {

// Above every screen of the game, so the console is always one tap away.
constexpr int kOverlaySortingOrder = 1000;

void PlaceOverlay(engine::GameObject& overlay);

// A small "DEV" button in the top-right corner, on a canvas of its own
// (placed and sized by PlaceOverlay).
engine::GameObject* BuildOverlay(engine::Scene& scene, engine::Transform& parent) {
  using namespace engine::ui;
  RectTransform* overlay =
      RectTransform::CreateObject(scene, GUIConfigSceneManager::OVERLAY_BUTTON_NAME, &parent);
  overlay->gameObject().AddComponent<Canvas>()->sortingOrder = kOverlaySortingOrder;

  RectTransform* face = RectTransform::CreateObject(scene, "Button", &overlay->transform());
  face->SetAnchors(engine::Vec2(1, 1), engine::Vec2(1, 1));
  face->SetPivot(engine::Vec2(1, 1));
  auto* image = face->gameObject().AddComponent<Image>();
  image->shape = Image::Shape::RoundedRectangle;
  image->cornerRadius = 14;
  image->color = engine::Vec4(0.08f, 0.08f, 0.1f, 0.65f);
  face->gameObject().AddComponent<Button>();

  RectTransform* caption = RectTransform::CreateObject(scene, "Label", &face->transform());
  caption->Stretch();
  auto* label = caption->gameObject().AddComponent<Text>();
  label->text = "DEV";
  label->bold = true;
  label->alignment = TextAnchor::MiddleCenter;
  label->wrap = false;
  PlaceOverlay(overlay->gameObject());
  return &overlay->gameObject();
}

// Inside the safe area's top-right corner, and compact: its size follows the
// screen's shorter side as the game's gear does, and stays below the gear's.
void PlaceOverlay(engine::GameObject& overlay) {
  using namespace engine::ui;
  engine::GameObject* faceObject = overlay.FindChild("Button");
  auto* face = faceObject ? faceObject->GetComponent<RectTransform>() : nullptr;
  if (!face) return;
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  const float shorter = std::max(1.0f, std::min(width, height));
  const Rect safe = Screen::SafeArea();
  const float right = std::max(0.0f, width - (safe.xMin + safe.width));
  const float top = std::max(0.0f, height - (safe.yMin + safe.height));
  const float margin = shorter * 0.02f;
  face->SetSizeDelta(engine::Vec2(shorter * 0.1f, shorter * 0.065f));
  face->SetAnchoredPosition(engine::Vec2(-(right + margin), -(top + margin)));
  if (auto* label = faceObject->GetComponentInChildren<Text>()) label->fontSize = shorter * 0.032f;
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

  const std::string folder = engine::Paths::PersistentDataPath();
  logSave = std::make_unique<LogSave>(folder);
  logSave->Restore();
  // A file that already holds the loaded log as written is kept as it is:
  // rewriting some two megabytes at every start would cost a phone for nothing.
  if (!logSave->FileInStep()) {
    try {
      logSave->SaveLog();
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("The stored log cannot be written: ") + e.what());
    }
  }
  outbox = std::make_unique<Networking::LogOutbox>(*logSave, folder);
  outbox->Restore();
  // The start-up's messages (this manager's own above included) come first,
  // with the times they were said at.
  uint64_t dropped = 0;
  std::vector<Log> early = StartupLog::Take(&dropped);
  if (dropped)
    early.emplace_back(engine::LogType::Warning, clock_(),
                       std::to_string(dropped) + " more start-up messages were not kept (at most " +
                           std::to_string(StartupLog::MAX_HELD) + " are)",
                       "");
  for (Log& log : early) {
    try {
      logSave->Add(std::move(log));
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("The stored log cannot be written: ") + e.what());
    }
  }
  outbox->Pump();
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

void GUIConfigSceneManager::Update() {
  engine::GameObject* overlay = overlayButton.Get();
  if (!overlay || instance != this || engine::ui::Screen::Shape() == overlayShape) return;
  overlayShape = engine::ui::Screen::Shape();
  PlaceOverlay(*overlay);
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
  // A failed save must not cost the upload; the failure still reaches stderr.
  std::exception_ptr saveError;
  try {
    logSave->Add(Log(type, clock_(), logString, stackTrace));
  } catch (...) {
    saveError = std::current_exception();
  }
  // The entry is in the outbox now; it goes when a request is free.
  if (outbox) outbox->Pump();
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
