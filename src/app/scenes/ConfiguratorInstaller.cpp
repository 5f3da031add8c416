#include "app/scenes/ConfiguratorInstaller.h"

#include <stdexcept>
#include <string>

#include "core/GameContent.h"

ConfiguratorInstaller::ConfiguratorInstaller(const GameContent& content)
    : assetsConfiguration(content.Assets),
      gameplayConfiguration(content.Gameplay),
      audioConfiguration(content.Audio),
      editorConfiguration(content.Editor),
      guiConfiguration(content.GUI),
      levelsConfiguration(content.Levels) {}

namespace {
template <class T>
void Require(const std::shared_ptr<T>& asset) {
  if (!asset) throw std::runtime_error(std::string("The configuration has no ") + T::CLASS_NAME);
}

// The binding keeps its own reference, so the asset lives as long as the container.
template <class T>
void BindShared(engine::Container& container, std::shared_ptr<T> asset) {
  container.BindLazy<T>([asset] { return asset.get(); });
}
}  // namespace

void ConfiguratorInstaller::InstallBindings(engine::Container& container) {
  Require(assetsConfiguration);
  Require(gameplayConfiguration);
  Require(audioConfiguration);
  Require(editorConfiguration);
  Require(guiConfiguration);
  Require(levelsConfiguration);

  // Only the assets configuration has an injection method: it needs the
  // current level's colours.
  container.BindLazy<AssetsConfiguration>(
      [assets = assetsConfiguration, levels = levelsConfiguration] {
        assets->DependencyInjection(levels.get());
        return assets.get();
      });
  BindShared(container, gameplayConfiguration);
  BindShared(container, audioConfiguration);
  BindShared(container, editorConfiguration);
  BindShared(container, guiConfiguration);
  BindShared(container, levelsConfiguration);
}
