/*
 * Opens the example screen and removes it by its screen type, keeping no handle to it; both calls
 * need the manager that injection stores.
 */
#include "ui/ExampleController.h"

#include "platform/core/Container.h"
#include "ui/GUIManager.h"

void ExampleController::InjectDependencies(engine::Container& c) {
  DependecyInjection(c.Resolve<GUIManager>());
}

void ExampleController::DependecyInjection(GUIManager* manager) { guiManager = manager; }

void ExampleController::ShowExampleGUI() {
  guiManager->GetGUIScreen(GUIScreenType::Example, true, true);
}

void ExampleController::RemoveExampleGUI() { guiManager->RemoveGUIScreen(GUIScreenType::Example); }
