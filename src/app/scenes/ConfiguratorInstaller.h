#pragma once
// Registers the six configuration assets with a scene's container as the one
// shared instance of each type, handed out on first request. The assets
// themselves are loaded once per run from the content folder and outlive
// every scene; the console edits them in place.
#include <memory>

#include "platform/core/Container.h"

class AssetsConfiguration;
class GameplayConfiguration;
class AudioConfiguration;
class EditorConfiguration;
class GUIConfiguration;
class LevelsConfiguration;
class GameContent;

class ConfiguratorInstaller : public engine::Installer {
 public:
  ConfiguratorInstaller() = default;
  // Takes the six assets of the loaded content.
  explicit ConfiguratorInstaller(const GameContent& content);

  std::shared_ptr<AssetsConfiguration> assetsConfiguration;
  std::shared_ptr<GameplayConfiguration> gameplayConfiguration;
  std::shared_ptr<AudioConfiguration> audioConfiguration;
  std::shared_ptr<EditorConfiguration> editorConfiguration;
  std::shared_ptr<GUIConfiguration> guiConfiguration;
  std::shared_ptr<LevelsConfiguration> levelsConfiguration;

  // In the order Assets, Gameplay, Audio, Editor, GUI, Levels; each asset gets
  // its own injection when first handed out (AssetsConfiguration receives the
  // LevelsConfiguration). Throws std::runtime_error naming a missing asset.
  void InstallBindings(engine::Container& container) override;
};
