#pragma once
// Implemented by components that react to the event system. HandledEvents()
// says which events a component takes: the event system sends each event to
// the nearest object, from the one under the pointer upwards, that has an
// active, enabled component taking it (a button's label passes its click to
// the button). Enter and exit go to every object the pointer moves onto or
// off. Text and key events go to the selected object.
#include <cstdint>
#include <string>

#include "platform/input/KeyCode.h"
#include "platform/ui/PointerEventData.h"

namespace engine::ui {

class UIEventHandler {
 public:
  enum Event : uint32_t {
    PointerEnter = 1u << 0,
    PointerExit = 1u << 1,
    PointerDown = 1u << 2,
    PointerUp = 1u << 3,
    PointerClick = 1u << 4,
    InitializePotentialDrag = 1u << 5,
    BeginDrag = 1u << 6,
    Drag = 1u << 7,
    EndDrag = 1u << 8,
    Scroll = 1u << 9,
    Select = 1u << 10,
    Deselect = 1u << 11,
    TextInput = 1u << 12,
    Key = 1u << 13,
  };

  virtual ~UIEventHandler() = default;
  virtual uint32_t HandledEvents() const = 0;
  bool Handles(Event event) const { return (HandledEvents() & event) != 0; }

  virtual void OnPointerEnter(PointerEventData&) {}
  virtual void OnPointerExit(PointerEventData&) {}
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnInitializePotentialDrag(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnScroll(PointerEventData&) {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  // UTF-8 text typed while selected.
  virtual void OnTextInput(const std::string&) {}
  // An editing key pressed while selected.
  virtual void OnKey(KeyCode) {}
};

}  // namespace engine::ui
