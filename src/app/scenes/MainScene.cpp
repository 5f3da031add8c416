#include "app/scenes/MainScene.h"

#include <cmath>
#include <glm/glm.hpp>

#include "app/scenes/ConfiguratorInstaller.h"
#include "app/scenes/ConsoleScene.h"
#include "app/scenes/ServiceInstaller.h"
#include "app/templates/BattleTemplates.h"
#include "app/templates/LevelTemplates.h"
#include "app/templates/ScreenTemplates.h"
#include "app/templates/SettingsTemplates.h"
#include "app/templates/TutorialTemplates.h"
#include "audio/AudioManager.h"
#include "core/GameContent.h"
#include "devconsole/GUIConfigSceneManager.h"
#include "grid/GridGround.h"
#include "input/PlayerInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"
#include "types/Tags.h"
#include "ui/CameraResolution.h"
#include "ui/KIV_GUIEventSystemLock.h"

void MainScene::Register(engine::Engine& engine, std::shared_ptr<GameContent> content) {
  RegisterTemplates(engine.Templates());
  engine.Scenes().Register(NAME, [content](engine::Scene& scene) { Build(scene, *content); });
  // The developer console edits the same assets.
  ConsoleScene::Register(engine, content);
}

void MainScene::RegisterTemplates(engine::TemplateRegistry& registry) {
  LevelTemplates::Register(registry);
  BattleTemplates::Register(registry);
  ScreenTemplates::Register(registry);
  SettingsTemplates::Register(registry);
  TutorialTemplates::Register(registry);
}

void MainScene::Build(engine::Scene& scene, const GameContent& content) {
  engine::Container& container = scene.MakeContainer();
  ConfiguratorInstaller(content).InstallBindings(container);

  engine::GameObject* context = scene.CreateObject(CONTEXT_OBJECT);
  context->AddComponent<ServiceInstaller>()->InstallBindings(container);

  // Looks down on the grid from behind the castle, tilted 50 degrees, so the
  // castle stands at the bottom of a portrait screen and the queues run up to
  // the top; framed for the largest level (7 x 10 and ten-deep queues). The
  // camera adapter sets the size per level.
  engine::GameObject* cameraObject = scene.CreateObject(CAMERA_OBJECT);
  cameraObject->SetTag(Tags::MAIN_CAMERA);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(CAMERA_SIZE);
  camera->SetBackgroundColor(GridGround::GRASS);
  const engine::Vec3 focus(0, 0, CAMERA_FOCUS_Z);
  const float tilt = glm::radians(LevelTemplates::CAMERA_TILT_DEGREES);
  const engine::Vec3 forward(0, -std::sin(tilt), -std::cos(tilt));
  cameraObject->transform().SetPositionAndRotation(
      focus - forward * CAMERA_DISTANCE, engine::LookRotation(forward, engine::Vec3(0, 1, 0)));
  auto* resolution = cameraObject->AddComponent<CameraResolution>();
  resolution->orthoSize16_9 = CAMERA_SIZE;
  resolution->orthoSize20_9 = CAMERA_SIZE_TALL;
  resolution->cam = camera;
  resolution->hudTopBand = ScreenTemplates::HUD_TOP_BAND;
  resolution->hudCenterBand = ScreenTemplates::HUD_CENTER_BAND;
  resolution->hudCenterBandLandscape = ScreenTemplates::HUD_CENTER_BAND_LANDSCAPE;
  resolution->hudSideWidth = ScreenTemplates::HUD_SIDE_WIDTH;
  resolution->hudReferenceShortSide = ScreenTemplates::REFERENCE_WIDTH;

  // The interface's pointer and keys; a press on a screen's button rests it a moment.
  engine::GameObject* events = scene.CreateObject(EVENT_SYSTEM_OBJECT);
  events->AddComponent<engine::ui::EventSystem>();
  events->AddComponent<KIV_GUIEventSystemLock>();

  engine::GameObject* inputObject = scene.CreateObject(PLAYER_INPUT_OBJECT);
  inputObject->AddComponent<PlayerInput>();

  // The sound: clips, music and the effects of the bus's messages.
  scene.CreateObject(AUDIO_OBJECT)->AddComponent<AudioManager>();

  engine::GameObject* lightObject = scene.CreateObject(LIGHT_OBJECT);
  lightObject->AddComponent<engine::Light>();
  lightObject->transform().SetRotation(engine::Euler(55, 150, 0));

  // The console manager: captures the log for the whole run and survives the
  // scene's reloads; the one made by a later load removes itself.
  KIVExtensions::ConfigGUI::GUIConfigSceneManager::Create(scene);
}
