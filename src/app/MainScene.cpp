/*
 * Registers the main scene with the engine and builds its fixed objects when it is loaded.
 * Register adds the templates at once but only stores a callback for Build. Build fills one
 * container from the content and then from the service installer, before it creates the camera,
 * input object and light.
 */
#include "app/MainScene.h"

#include "app/LevelTemplates.h"
#include "core/ConfiguratorInstaller.h"
#include "core/GameContent.h"
#include "core/ServiceInstaller.h"
#include "core/Tags.h"
#include "platform/Camera.h"
#include "platform/Light.h"
#include "platform/Scene.h"

void MainScene::Register(engine::Engine& engine, std::shared_ptr<GameContent> content) {
  RegisterTemplates(engine.Templates());
  // The callback holds its own shared pointer, so the content outlives the caller's; it is
  // dereferenced at load and must not be null.
  engine.Scenes().Register(NAME, [content](engine::Scene& scene) { Build(scene, *content); });
}

void MainScene::RegisterTemplates(engine::TemplateRegistry& registry) { LevelTemplates::Register(registry); }

void MainScene::Build(engine::Scene& scene, const GameContent& content) {
  engine::Container& container = scene.MakeContainer();
  ConfiguratorInstaller(content).InstallBindings(container);

  engine::GameObject* context = scene.CreateObject(CONTEXT_OBJECT);
  context->AddComponent<ServiceInstaller>()->InstallBindings(container);

  // Looks down on the grid from the castle's side, so the enemies come from
  // the top of the portrait screen; the camera adapter frames it per level.
  engine::GameObject* cameraObject = scene.CreateObject(CAMERA_OBJECT);
  cameraObject->SetTag(Tags::MAIN_CAMERA);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(9.5f);
  const engine::Vec3 eye(0, 18, 11);
  const engine::Vec3 focus(0, 0, -1);
  // The view direction is (0, -18, -12), about 56 degrees below the horizontal. It must not become
  // parallel to the up vector, or the roll would be undefined.
  cameraObject->transform().SetPositionAndRotation(eye, engine::LookRotation(focus - eye, engine::Vec3(0, 1, 0)));

  scene.CreateObject(PLAYER_INPUT_OBJECT);

  engine::GameObject* lightObject = scene.CreateObject(LIGHT_OBJECT);
  lightObject->AddComponent<engine::Light>();
  lightObject->transform().SetRotation(engine::Euler(55, 150, 0));
}
