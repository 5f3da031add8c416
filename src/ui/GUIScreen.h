#pragma once
// One screen or popup of the game's interface, made from a template: it fades
// in and out, takes input once open, may lock the game's taps while open, and
// destroys itself when closed.
//
//   created → SetupPopup (invisible, inert) → OpenPopup (fade in) → open
//           → ClosePopup (inert, fade out) → destroyed
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIEvent.h"
#include "types/GUIScreenType.h"
#include "types/TemplateFactory.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
}  // namespace engine::ui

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
  // Fades on real time: a screen that pauses the game still fades in.
  bool FadeOnRealTime = false;

  // Wired on the template: the four points of opening and closing.
  engine::ui::UIEvent<> PreOpenEvent;
  engine::ui::UIEvent<> PostOpenEvent;
  engine::ui::UIEvent<> PreCloseEvent;
  engine::ui::UIEvent<> PostCloseEvent;

  // Canvas order, and the group made transparent, not interactable and not
  // blocking input.
  void SetupPopup();
  void OpenPopup();
  void ClosePopup();
  // At once for a delay of 0 or less, else after `delay` seconds of real time.
  void ClosePopup(float delay);
  void OnPreClose();
  // Only once set up: fully visible or invisible at once.
  void ForceVisibility(bool guiVisible);
  void LockInteractable();

  // Found at setup: the first canvas in the screen's tree and the screen's own group.
  engine::ui::Canvas* canvas() const { return canvas_.Get(); }
  engine::ui::CanvasGroup* viewCG() const { return viewCG_.Get(); }
  bool IsSetUp() const { return setUp_; }

 private:
  void OnPreShow();
  void OnPostShow();
  void OnPostClose();
  // The group, looked up if setup has not found it yet.
  engine::ui::CanvasGroup* Group();
  void Fade(float alpha, float duration, void (GUIScreen::*done)());

  engine::Weak<engine::ui::Canvas> canvas_;
  engine::Weak<engine::ui::CanvasGroup> viewCG_;
  engine::Tween fade_;
  bool setUp_ = false;
};
