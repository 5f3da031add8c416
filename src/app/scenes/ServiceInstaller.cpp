/*
 * Creates the game's managers as objects under one group, makes the factories, and binds all of
 * them in the scene's container. Everything happens between BeginBuild and EndBuild, so the
 * bindings are complete before the managers are injected, and one manager can depend on another
 * that is created after it.
 */
#include "app/scenes/ServiceInstaller.h"

#include "analytics/KIVAnalyticsManager.h"
#include "core/GameManager.h"
#include "enemies/EnemyManager.h"
#include "grid/GridManager.h"
#include "grid/ParticleManager.h"
#include "platform/scene/Scene.h"
#include "ui/GUIManager.h"

namespace {
// T must be a component type; the scene object owns the instance, and the container is given a
// plain pointer.
template <class T>
void CreateManager(engine::Scene& scene, engine::GameObject& group, engine::Container& container,
                   const char* name) {
  engine::GameObject* object = scene.CreateObject(name, &group.transform());
  container.BindInstance<T>(object->AddComponent<T>());
}
}  // namespace

void ServiceInstaller::InstallBindings(engine::Container& container) {
  engine::Scene& scene = gameObject().GetScene();
  // Inside the scene's build this joins it; on its own it wakes the managers
  // (after injecting them) when it ends.
  scene.BeginBuild();
  try {
    engine::GameObject* group = scene.CreateObject(MANAGERS_GROUP);
    CreateManager<GUIManager>(scene, *group, container, "GUIManager");
    CreateManager<GameManager>(scene, *group, container, "GameManager");
    CreateManager<GridManager>(scene, *group, container, "GridManager");
    CreateManager<EnemyManager>(scene, *group, container, "EnemyManager");
    CreateManager<ParticleManager>(scene, *group, container, "ParticleManager");
    CreateManager<KIVAnalyticsManager>(scene, *group, container, "KIVAnalyticsManager");

    // This installer owns the factories and the container only gets their addresses, so the
    // installer must live as long as they are in use.
    guiScreenFactory = std::make_unique<GUIScreen::Factory>(scene);
    enemyFactory = std::make_unique<Enemy::Factory>(scene);
    barricadeFactory = std::make_unique<Barricade::Factory>(scene);
    levelFactory = std::make_unique<Level::Factory>(scene);
    container.BindInstance<GUIScreen::Factory>(guiScreenFactory.get());
    container.BindInstance<Enemy::Factory>(enemyFactory.get());
    container.BindInstance<Barricade::Factory>(barricadeFactory.get());
    container.BindInstance<Level::Factory>(levelFactory.get());
  } catch (...) {
    // BeginBuild needs its EndBuild on this path too, or the scene would stay in its build. The
    // error then goes on to the caller.
    scene.EndBuild(&container);
    throw;
  }
  // Outside the try block, so an exception thrown here does not end the build twice.
  scene.EndBuild(&container);
}
