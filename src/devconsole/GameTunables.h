#pragma once
// The members of the game's configuration assets that a tester tunes in the
// console, one table per asset type in declaration order. The tables stand
// with the console, above the assets, so that the assets know nothing of it.
namespace KIVExtensions::ConfigGUI {

struct GameTunables {
  // Adds the three tables; GUISerializable calls it once, before its first
  // look-up.
  static bool Declare();
};

}  // namespace KIVExtensions::ConfigGUI
