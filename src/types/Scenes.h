#pragma once
// The scenes of the game: the one every level plays in, and the developer console's.
class Scenes {
 public:
  static constexpr const char* MAIN = "Main";
  static constexpr const char* GUICONFIGURATOR_SETTINGS_SCENE = "GUIConfiguratorSettingsScene";
};
