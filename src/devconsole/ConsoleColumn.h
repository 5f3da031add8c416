#pragma once
// Keeps the console's column readable on any screen: inside the safe area,
// and no wider than MAX_WIDTH canvas units (centred) on a landscape desktop.
#include "platform/scene/Component.h"

namespace KIVExtensions::ConfigGUI {

class ConsoleColumn : public engine::Component {
 public:
  static constexpr float MAX_WIDTH = 1400;

  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();
};

}  // namespace KIVExtensions::ConfigGUI
