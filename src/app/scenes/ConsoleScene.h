#pragma once
// The developer console's scene, "GUIConfiguratorSettingsScene": the form of
// tunable values with its save, reset and back-to-game buttons, the two
// warning panels, and the log view, over a plain dark screen. It edits the
// game's configuration assets in place (the content shared with "Main").
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

class Configuration;
class GameContent;

class ConsoleScene {
 public:
  static constexpr const char* NAME = "GUIConfiguratorSettingsScene";
  // The console's canvas is laid out at this size and scaled to fit the screen.
  static constexpr float REFERENCE_WIDTH = 720;
  static constexpr float REFERENCE_HEIGHT = 1100;

  static void Register(engine::Engine& engine, std::shared_ptr<GameContent> content);
  static void Build(engine::Scene& scene, const GameContent& content);
  // The console over any set of configuration assets (tests bring their own).
  static void Build(engine::Scene& scene,
                    std::vector<std::shared_ptr<Configuration>> configurations);
};
