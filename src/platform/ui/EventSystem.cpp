/*
 * Dispatches pointer and keyboard input to UI handlers, keeping the state of the press, drag and
 * hover in one PointerEventData between frames. Update feeds real input into ProcessPointer and
 * ClickAt feeds a made-up press and release, so both take the same path. One raycast per pass
 * supplies the target for press, hover, release and scroll, in that order, with a drag step before
 * the release. Handlers may destroy objects or disable this component, so targets are held as weak
 * handles and read again after dispatches.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace engine::ui {

namespace {

// Calls `fn` on every active, enabled handler of `event` on `target`.
template <class Fn>
bool ForEachHandler(GameObject* target, UIEventHandler::Event event, Fn&& fn) {
  if (!target || !target->IsAlive()) return false;
  // Handlers may add, remove or destroy components, which would break a loop over the live list.
  // The loop therefore runs over weak copies and checks each one again just before its turn.
  std::vector<Weak<Component>> components;
  for (auto& c : target->Components()) components.emplace_back(c.get());
  bool handled = false;
  for (auto& weak : components) {
    Component* c = weak.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<UIEventHandler*>(c);
    if (!handler || !handler->Handles(event)) continue;
    // Set before the call, so the result says that a handler was there, not how its work went.
    handled = true;
    Log::Guard([&] { fn(*handler); });
  }
  return handled;
}

// Only these keys reach OnKey, and in this order when several go down in one frame.
const KeyCode kEditingKeys[] = {KeyCode::Return,    KeyCode::Escape,    KeyCode::Backspace,
                                KeyCode::Delete,    KeyCode::LeftArrow, KeyCode::RightArrow,
                                KeyCode::Home,      KeyCode::End,       KeyCode::UpArrow,
                                KeyCode::DownArrow, KeyCode::Tab};

}  // namespace

EventSystem* EventSystem::Current() {
  if (!Engine::HasCurrent()) return nullptr;
  return UISystem::Current().CurrentEventSystem();
}

void EventSystem::FeedScroll(Vec2 notches) { UISystem::Current().AddScroll(notches); }

GameObject* EventSystem::FindHandler(GameObject* from, UIEventHandler::Event event) {
  for (GameObject* o = from; o; o = o->Parent()) {
    for (auto& c : o->Components()) {
      // A disabled handler does not stop the climb: the event goes on to the nearest ancestor with
      // an active one.
      if (!c->IsActiveAndEnabled()) continue;
      auto* handler = dynamic_cast<UIEventHandler*>(c.get());
      if (handler && handler->Handles(event)) return o;
    }
  }
  return nullptr;
}

GameObject* EventSystem::Execute(GameObject* target, UIEventHandler::Event event,
                                 PointerEventData& data) {
  bool handled = ForEachHandler(target, event, [&](UIEventHandler& h) {
    switch (event) {
      case UIEventHandler::PointerEnter:
        h.OnPointerEnter(data);
        break;
      case UIEventHandler::PointerExit:
        h.OnPointerExit(data);
        break;
      case UIEventHandler::PointerDown:
        h.OnPointerDown(data);
        break;
      case UIEventHandler::PointerUp:
        h.OnPointerUp(data);
        break;
      case UIEventHandler::PointerClick:
        h.OnPointerClick(data);
        break;
      case UIEventHandler::InitializePotentialDrag:
        h.OnInitializePotentialDrag(data);
        break;
      case UIEventHandler::BeginDrag:
        h.OnBeginDrag(data);
        break;
      case UIEventHandler::Drag:
        h.OnDrag(data);
        break;
      case UIEventHandler::EndDrag:
        h.OnEndDrag(data);
        break;
      case UIEventHandler::Scroll:
        h.OnScroll(data);
        break;
      case UIEventHandler::Select:
        h.OnSelect();
        break;
      case UIEventHandler::Deselect:
        h.OnDeselect();
        break;
      case UIEventHandler::TextInput:
      case UIEventHandler::Key:
        break;  // these carry their own data
    }
  });
  return handled ? target : nullptr;
}

GameObject* EventSystem::ExecuteHierarchy(GameObject* target, UIEventHandler::Event event,
                                          PointerEventData& data) {
  GameObject* handler = FindHandler(target, event);
  return handler ? Execute(handler, event, data) : nullptr;
}

void EventSystem::OnEnable() {
  gameObject().GetScene().GetEngine().Service<UISystem>().AddEventSystem(this);
}

void EventSystem::OnDisable() {
  Reset();
  gameObject().GetScene().GetEngine().Service<UISystem>().RemoveEventSystem(this);
}

void EventSystem::Reset() {
  // Let go of the press without a click, end a drag, leave everything hovered.
  if (GameObject* press = pointer_.pointerPress.Get())
    Execute(press, UIEventHandler::PointerUp, pointer_);
  if (pointer_.dragging)
    if (GameObject* drag = pointer_.pointerDrag.Get())
      Execute(drag, UIEventHandler::EndDrag, pointer_);
  // Taken out of the member first, so a handler that gets back into this code finds nothing
  // hovered and no exit is sent twice.
  auto hovered = std::move(hovered_);
  hovered_.clear();
  for (auto& h : hovered)
    if (GameObject* o = h.Get()) Execute(o, UIEventHandler::PointerExit, pointer_);
  // Cleared only after the dispatches, so the handlers above can still read what was pressed and
  // dragged.
  pointer_.pointerPress.Reset();
  pointer_.rawPointerPress.Reset();
  pointer_.pointerDrag.Reset();
  pointer_.pressed = false;
  pointer_.dragging = false;
  pointer_.eligibleForClick = false;
  SetSelectedGameObject(nullptr);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  // A change requested from inside OnSelect or OnDeselect is dropped, not queued. Selecting the
  // object that is already selected sends no events.
  if (selecting_ || object == selected_.Get()) return;
  selecting_ = true;
  GameObject* old = selected_.Get();
  if (old) ForEachHandler(old, UIEventHandler::Deselect, [](UIEventHandler& h) { h.OnDeselect(); });
  // Assigned between the two dispatches: during OnDeselect the old object still counts as
  // selected, during OnSelect the new one does.
  selected_ = Weak<GameObject>(object);
  if (object)
    ForEachHandler(object, UIEventHandler::Select, [](UIEventHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

bool EventSystem::IsPointerOverUI() const { return IsPointerOverUI(Input::MousePosition()); }

bool EventSystem::IsPointerOverUI(Vec2 screenPoint) const {
  return gameObject().GetScene().GetEngine().Service<UISystem>().Raycast(screenPoint) != nullptr;
}

void EventSystem::Update() {
  UISystem& ui = gameObject().GetScene().GetEngine().Service<UISystem>();
  // Leaving before TakeScroll keeps the fed scroll for the event system that is working.
  if (ui.CurrentEventSystem() != this) return;
  ProcessPointer(Input::MousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                 ui.TakeScroll());
  ProcessKeyboard();
}

GameObject* EventSystem::ClickAt(Vec2 screenPoint) {
  if (!IsActiveAndEnabled()) return nullptr;
  // A handler of the press may destroy or disable this event system, so both are checked before
  // the release is sent.
  Weak<EventSystem> self(this);
  ProcessPointer(screenPoint, true, false, Vec2(0.0f));
  if (!self || !IsActiveAndEnabled()) return nullptr;  // the press switched us off
  return ProcessPointer(screenPoint, false, true, Vec2(0.0f));
}

GameObject* EventSystem::Click(const RectTransform& element) {
  return ClickAt(element.ScreenCenter());
}

GameObject* EventSystem::Click(const GameObject& element) {
  auto* rt = element.GetComponent<RectTransform>();
  if (!rt) {
    Log::Warning("EventSystem::Click: \"" + element.Name() + "\" is not a UI element");
    return nullptr;
  }
  return Click(*rt);
}

GameObject* EventSystem::ProcessPointer(Vec2 position, bool pressed, bool released, Vec2 scroll) {
  UISystem& ui = gameObject().GetScene().GetEngine().Service<UISystem>();
  pointer_.delta = position - pointer_.position;
  pointer_.position = position;
  Weak<GameObject> hit(ui.Raycast(position));
  pointer_.hit = hit;
  if (pressed) Press(hit.Get());
  Hover(hit.Get());
  // Skipped on the releasing pass, so movement that arrives together with the release does not
  // start a drag and the click can still happen.
  if (pointer_.pressed && !released) DragStep();
  Weak<GameObject> clicked;
  // A release with no press on record, for example after Reset has dropped it, is ignored.
  if (released && pointer_.pressed) clicked = Weak<GameObject>(Release(hit.Get()));
  if (scroll != Vec2(0.0f)) {
    pointer_.scrollDelta = scroll;
    ExecuteHierarchy(hit.Get(), UIEventHandler::Scroll, pointer_);
    // The pointer data outlives this pass, so the scroll is cleared to keep it out of later
    // events.
    pointer_.scrollDelta = Vec2(0.0f);
  }
  return clicked.Get();
}

void EventSystem::Press(GameObject* hit) {
  Weak<GameObject> hitHandle(hit);
  pointer_.pressed = true;
  pointer_.eligibleForClick = true;
  // The pointer may have jumped to the press point. Zeroing the delta keeps the DragStep of this
  // same pass from taking the jump for a drag.
  pointer_.delta = Vec2(0.0f);
  pointer_.dragging = false;
  pointer_.useDragThreshold = true;
  pointer_.pressPosition = pointer_.position;

  // Pressing elsewhere than the selected control deselects it.
  GameObject* selectable = FindHandler(hit, UIEventHandler::Select);
  // With nothing selectable under the pointer this is null, so pressing empty space clears the
  // selection as well. A press inside the selected control leaves it selected.
  if (selectable != selected_.Get()) SetSelectedGameObject(nullptr);
  hit = hitHandle.Get();

  GameObject* press = ExecuteHierarchy(hit, UIEventHandler::PointerDown, pointer_);
  hit = hitHandle.Get();
  // An object that handles clicks but not PointerDown still becomes the press target; without this
  // it could not match in Release.
  if (!press) press = FindHandler(hit, UIEventHandler::PointerClick);

  double now = gameObject().GetScene().GetEngine().GetTime().realtime;
  // Each press is timed against the one before, so runs can go past two: presses on one object at
  // 1.00, 1.25 and 1.50 seconds count 1, 2, 3, and one at 1.85 starts again at 1.
  if (press && press == lastPress_.Get() && now - pointer_.clickTime < CLICK_INTERVAL) {
    ++pointer_.clickCount;
  } else {
    pointer_.clickCount = 1;
  }
  pointer_.clickTime = now;
  lastPress_ = Weak<GameObject>(press);
  pointer_.pointerPress = Weak<GameObject>(press);
  pointer_.rawPointerPress = hitHandle;

  // Looked up separately from the press target, so a button can hold the press while an ancestor
  // that handles Drag waits to take over.
  GameObject* drag = FindHandler(hit, UIEventHandler::Drag);
  pointer_.pointerDrag = Weak<GameObject>(drag);
  // Sent before any movement, which gives the handler the chance to clear useDragThreshold before
  // DragStep reads it.
  if (drag) Execute(drag, UIEventHandler::InitializePotentialDrag, pointer_);
}

GameObject* EventSystem::Release(GameObject* hit) {
  Weak<GameObject> hitHandle(hit);
  Weak<GameObject> press = pointer_.pointerPress;
  if (press) Execute(press.Get(), UIEventHandler::PointerUp, pointer_);
  // The click needs the same handler under the pointer at press and release. Pressing a button's
  // label and releasing on its edge clicks, since both lead up to the button; releasing on another
  // button does not.
  GameObject* clickHandler = FindHandler(hitHandle.Get(), UIEventHandler::PointerClick);
  GameObject* clicked = nullptr;
  if (press && press.Get() == clickHandler && pointer_.eligibleForClick) {
    Execute(press.Get(), UIEventHandler::PointerClick, pointer_);
    clicked = press.Get();
  }
  // Runs after the click, so an object that is both pressed and dragged can still see dragging set
  // in OnPointerClick.
  if (pointer_.dragging)
    if (GameObject* drag = pointer_.pointerDrag.Get())
      Execute(drag, UIEventHandler::EndDrag, pointer_);
  pointer_.pointerPress.Reset();
  pointer_.rawPointerPress.Reset();
  pointer_.pointerDrag.Reset();
  pointer_.pressed = false;
  pointer_.dragging = false;
  pointer_.eligibleForClick = false;
  return clicked;
}

void EventSystem::Hover(GameObject* hit) {
  // Holds the hit object and its ancestors. Moving between two buttons on one panel exits the
  // first and enters the second, while the panel, being in both chains, gets neither event.
  std::vector<Weak<GameObject>> chain;
  for (GameObject* o = hit; o; o = o->Parent()) chain.emplace_back(o);
  auto contains = [](const std::vector<Weak<GameObject>>& list, GameObject* o) {
    return std::any_of(list.begin(), list.end(),
                       [o](const Weak<GameObject>& w) { return w.Get() == o; });
  };
  auto old = std::move(hovered_);
  hovered_ = chain;
  for (auto& w : old)
    if (GameObject* o = w.Get(); o && !contains(chain, o))
      Execute(o, UIEventHandler::PointerExit, pointer_);
  for (auto& w : chain)
    if (GameObject* o = w.Get(); o && !contains(old, o))
      Execute(o, UIEventHandler::PointerEnter, pointer_);
}

void EventSystem::DragStep() {
  GameObject* drag = pointer_.pointerDrag.Get();
  if (!drag) return;
  bool moving = pointer_.delta != Vec2(0.0f);
  // The distance is taken from the press point, not from the last frame, so slow movement adds up.
  // With a threshold of 10, an offset of (6, 8) has length 10 and starts the drag.
  if (!pointer_.dragging && moving &&
      (!pointer_.useDragThreshold ||
       glm::length(pointer_.position - pointer_.pressPosition) >= pixelDragThreshold)) {
    Execute(drag, UIEventHandler::BeginDrag, pointer_);
    pointer_.dragging = true;
  }
  if (!pointer_.dragging) return;
  // The drag takes over: the press will not click.
  GameObject* press = pointer_.pointerPress.Get();
  // The pressed object gets its PointerUp now, and dropping the handle keeps Release from sending
  // a second one. When one object takes both press and drag, it keeps the press and may still
  // click.
  if (press && press != drag) {
    Execute(press, UIEventHandler::PointerUp, pointer_);
    pointer_.eligibleForClick = false;
    pointer_.pointerPress.Reset();
    pointer_.rawPointerPress.Reset();
  }
  // The handle is read again because the dispatches above may have destroyed the target. The pass
  // that starts a drag sends Drag right after BeginDrag.
  if (moving)
    if (GameObject* d = pointer_.pointerDrag.Get()) Execute(d, UIEventHandler::Drag, pointer_);
}

void EventSystem::ProcessKeyboard() {
  GameObject* selected = selected_.Get();
  if (!selected) return;
  std::string typed = Input::InputString();
  if (!typed.empty())
    ForEachHandler(selected, UIEventHandler::TextInput,
                   [&](UIEventHandler& h) { h.OnTextInput(typed); });
  for (KeyCode key : kEditingKeys) {
    if (!Input::GetKeyDown(key)) continue;
    // The handler of an earlier key may have moved or cleared the selection, so each key goes to
    // whatever is selected by then.
    selected = selected_.Get();
    if (!selected) return;
    ForEachHandler(selected, UIEventHandler::Key, [key](UIEventHandler& h) { h.OnKey(key); });
  }
}

}  // namespace engine::ui
