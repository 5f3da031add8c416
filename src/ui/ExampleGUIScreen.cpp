/*
 * Wires the close button at creation so that a click removes the screen by the type its GUIScreen
 * component holds. Injection must come before the first click.
 */
#include "ui/ExampleGUIScreen.h"

#include "platform/core/Container.h"
#include "platform/ui/Button.h"
#include "ui/GUIManager.h"
#include "ui/GUIScreen.h"

void ExampleGUIScreen::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GUIManager>());
}

void ExampleGUIScreen::DependencyInjection(GUIManager* manager) { guiManager = manager; }

void ExampleGUIScreen::Awake() {
  // The leading :: names the class, which the member of the same name hides here.
  GUIScreen = GetComponent<::GUIScreen>();
  if (CloseButton) CloseButton->onClick.AddListener([this] { Example_CloseGuiScreen(); }, this);
}

void ExampleGUIScreen::Example_CloseGuiScreen() {
  if (GUIScreen) guiManager->RemoveGUIScreen(GUIScreen->GUIScreenType);
}
