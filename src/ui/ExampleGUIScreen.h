#pragma once
// The sample screen: its close button asks the screen manager to remove it.
#include "platform/scene/Component.h"

class GUIManager;
class GUIScreen;
namespace engine::ui {
class Button;
}

class ExampleGUIScreen : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GUIManager* guiManager);

  // Set on the template.
  engine::ui::Button* CloseButton = nullptr;
  // The GUIScreen on the same object, found at creation.
  ::GUIScreen* GUIScreen = nullptr;

  void Awake() override;
  void Example_CloseGuiScreen();

 private:
  GUIManager* guiManager = nullptr;
};
