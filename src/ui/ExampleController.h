#pragma once
// A sample: opens and closes the example screen through the screen manager.
#include "platform/scene/Component.h"

class GUIManager;

class ExampleController : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependecyInjection(GUIManager* guiManager);

  void ShowExampleGUI();
  void RemoveExampleGUI();

 private:
  GUIManager* guiManager = nullptr;
};
