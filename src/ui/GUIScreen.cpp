#include "ui/GUIScreen.h"

// Filled in with the screen manager.
void GUIScreen::SetupPopup() {}
void GUIScreen::OpenPopup() {}
void GUIScreen::ClosePopup() {}
void GUIScreen::ClosePopup(float) {}
void GUIScreen::OnPreClose() {}
void GUIScreen::ForceVisibility(bool) {}
void GUIScreen::LockInteractable() {}
