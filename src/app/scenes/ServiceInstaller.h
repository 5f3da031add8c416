#pragma once
// The scene's own installer: creates the six long-lived managers at once, in
// order, each on its own object under "---Managers---", and registers the four
// factories that make levels, enemies, barricades and screens during play.
// Everything made here is injected before any of it wakes.
#include <memory>

#include "core/Level.h"
#include "enemies/Enemy.h"
#include "grid/Barricade.h"
#include "platform/core/Container.h"
#include "platform/scene/Component.h"
#include "ui/GUIScreen.h"

class ServiceInstaller : public engine::Component, public engine::Installer {
 public:
  static constexpr const char* MANAGERS_GROUP = "---Managers---";

  void InstallBindings(engine::Container& container) override;

 private:
  std::unique_ptr<GUIScreen::Factory> guiScreenFactory;
  std::unique_ptr<Enemy::Factory> enemyFactory;
  std::unique_ptr<Barricade::Factory> barricadeFactory;
  std::unique_ptr<Level::Factory> levelFactory;
};
