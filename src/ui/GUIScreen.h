#pragma once
// One screen or popup of the game's interface, made from a template: it fades
// in and out, takes input once open, may lock the game's taps while open, and
// destroys itself when closed.
#include <cstdint>

#include "core/TemplateFactory.h"
#include "platform/Component.h"
#include "ui/GUIScreenType.h"

class GUIScreen : public engine::Component {
 public:
  // Creates a screen from its template; its components are injected.
  class Factory : public TemplateFactory<GUIScreen> {
   public:
    using TemplateFactory<GUIScreen>::TemplateFactory;
  };

  // Set on the template.
  ::GUIScreenType GUIScreenType = ::GUIScreenType::Gameplay;
  int32_t SortOrder = 100;
  float ShowAnimTime = 0.3f;
  float CloseAnimTime = 0.3f;
  bool LockInputWhileOpen = false;
  bool ScreenIsInteractable = true;

  // The fades and the canvas come with the screen manager.
  void SetupPopup();
  void OpenPopup();
  void ClosePopup();
  void ClosePopup(float delay);
  void OnPreClose();
  void ForceVisibility(bool guiVisible);
  void LockInteractable();
};
