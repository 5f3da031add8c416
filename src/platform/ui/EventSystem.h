#pragma once
// Turns the pointer and the keyboard into UI events: one per scene. Each
// frame it reads the engine's Input (mouse position, left button, text and
// editing keys), finds the top-most raycast target under the pointer
// (highest canvas order, then last in hierarchy order) and sends enter/exit,
// down, up, click (release over the object that took the press), drag
// (after moving pixelDragThreshold pixels; a drag takes over from the press,
// so dragging a scroll view does not click the button under the finger) and
// scroll events. A press selects the control under it (or clears the
// selection); typed text and keys go to the selected control.
//
// Disabled, it sends nothing: no control reacts (a pending press is let go
// without a click). With several enabled, the most recently enabled works.
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIEventHandler.h"

namespace engine::ui {

class RectTransform;

class EventSystem : public Component {
 public:
  static constexpr float CLICK_INTERVAL = 0.3f;  // seconds between clicks of a double click

  float pixelDragThreshold = 10;
  // Wheel notches to add to the next frame's scroll (the engine's Input
  // has no wheel: backends and tests feed it here).
  static void FeedScroll(Vec2 notches);

  // The event system that is working now, or nullptr.
  static EventSystem* Current();

  GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the old selection, then selects the new one (nullptr clears).
  void SetSelectedGameObject(GameObject* object);

  // Whether a raycast target is under the pointer (or a given screen point).
  // Works while disabled too: the UI still covers what it covers.
  bool IsPointerOverUI() const;
  bool IsPointerOverUI(Vec2 screenPoint) const;

  // For tests and bots: press and release at a screen point now, through the
  // same raycast and dispatch as the real pointer. Returns the object whose
  // click handler ran, or nullptr (nothing clickable there, or disabled).
  GameObject* ClickAt(Vec2 screenPoint);
  // Clicks the centre of an element's screen rect (whatever is on top there
  // gets the click).
  GameObject* Click(const RectTransform& element);
  GameObject* Click(const GameObject& element);

  const PointerEventData& Pointer() const { return pointer_; }

  // Dispatch helpers, also for controls: sends `event` to the handlers on
  // `target` only, or to the nearest object from `target` upwards that
  // handles it. Return the object that handled it, or nullptr.
  static GameObject* Execute(GameObject* target, UIEventHandler::Event event,
                             PointerEventData& data);
  static GameObject* ExecuteHierarchy(GameObject* target, UIEventHandler::Event event,
                                      PointerEventData& data);
  static GameObject* FindHandler(GameObject* from, UIEventHandler::Event event);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Returns the object clicked, if any.
  GameObject* ProcessPointer(Vec2 position, bool pressed, bool released, Vec2 scroll);
  void Press(GameObject* hit);
  GameObject* Release(GameObject* hit);
  void Hover(GameObject* hit);
  void DragStep();
  void ProcessKeyboard();
  void Reset();

  PointerEventData pointer_;
  std::vector<Weak<GameObject>> hovered_;  // the hit object and its ancestors
  Weak<GameObject> selected_;
  Weak<GameObject> lastPress_;
  bool selecting_ = false;  // guards against re-entrant selection changes
};

}  // namespace engine::ui
