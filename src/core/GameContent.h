#pragma once
// Everything loaded from the content folder: the six configuration assets, the
// colour sets and materials they refer to. The levels are in Levels->Levels.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/AssetsConfiguration.h"
#include "core/AudioConfiguration.h"
#include "core/ColorSet.h"
#include "core/EditorConfiguration.h"
#include "core/GUIConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "platform/render/Material.h"

class GameContent {
 public:
  std::shared_ptr<AssetsConfiguration> Assets;
  std::shared_ptr<GameplayConfiguration> Gameplay;
  std::shared_ptr<LevelsConfiguration> Levels;
  std::shared_ptr<GUIConfiguration> GUI;
  std::shared_ptr<AudioConfiguration> Audio;
  std::shared_ptr<EditorConfiguration> Editor;
  std::map<std::string, std::shared_ptr<ColorSet>> ColorSets;
  std::map<std::string, engine::MaterialRef> Materials;

  // The configuration assets that loaded, in a fixed order (Assets, Gameplay,
  // Levels, GUI, Audio, Editor).
  std::vector<std::shared_ptr<Configuration>> Configurations() const;
};
