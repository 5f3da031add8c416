/*
 * Parses the map text into an action set and keeps borrowed pointers to its Player map and two
 * actions, which the typed view hands out. Registered receivers sit in a list on the controller,
 * shared by its views, since a view holds only a pointer back. Each receiver is subscribed to six
 * notifications, three per action, so the list and the subscriptions have to change together.
 */
#include "input/InputController.h"

#include <algorithm>

// "Tap" performs when a press is released within half a second (a finger on a
// phone often rests that long); "Position" follows the pointer from the first
// frame it is enabled.
const char* const InputController::MAP_TEXT = R"json({
  "name": "InputController",
  "maps": [
    {
      "name": "Player",
      "id": "5b0d6b1e-8f0e-4c67-9a57-3d0f1c1a9e01",
      "actions": [
        {
          "name": "Tap",
          "type": "Button",
          "id": "a3c2e6f4-1d2b-4f7a-8e39-6b8f0c2d4a11",
          "expectedControlType": "Button",
          "processors": "",
          "interactions": "Tap(duration=0.5)",
          "initialStateCheck": false
        },
        {
          "name": "Position",
          "type": "Value",
          "id": "c7d9a1b3-5e6f-4a80-b2c4-9d1e3f5a7b21",
          "expectedControlType": "Vector2",
          "processors": "",
          "interactions": "",
          "initialStateCheck": true
        }
      ],
      "bindings": [
        {
          "name": "",
          "id": "e1f2a3b4-c5d6-4e7f-8091-a2b3c4d5e631",
          "path": "<Mouse>/leftButton",
          "interactions": "",
          "processors": "",
          "groups": "",
          "action": "Tap",
          "isComposite": false,
          "isPartOfComposite": false
        },
        {
          "name": "",
          "id": "f2a3b4c5-d6e7-4f80-91a2-b3c4d5e6f741",
          "path": "<Touchscreen>/Press",
          "interactions": "",
          "processors": "",
          "groups": "",
          "action": "Tap",
          "isComposite": false,
          "isPartOfComposite": false
        },
        {
          "name": "",
          "id": "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c51",
          "path": "<Mouse>/position",
          "interactions": "",
          "processors": "",
          "groups": "",
          "action": "Position",
          "isComposite": false,
          "isPartOfComposite": false
        },
        {
          "name": "",
          "id": "1b2c3d4e-5f6a-4b7c-9d8e-0f1a2b3c4d61",
          "path": "<Touchscreen>/position",
          "interactions": "",
          "processors": "",
          "groups": "",
          "action": "Position",
          "isComposite": false,
          "isPartOfComposite": false
        }
      ]
    }
  ],
  "controlSchemes": []
})json";

InputController::InputController(const std::string& mapText)
    : asset_(engine::InputActionAsset::FromJson(mapText)) {
  // The lookups pass true to throw on a missing name, so a controller that was built has all three
  // pointers set. If one throws, asset_ is already a complete member and still frees the set.
  m_Player = asset_->FindActionMap("Player", true);
  m_Player_Tap = m_Player->FindAction("Tap", true);
  m_Player_Position = m_Player->FindAction("Position", true);
}

InputController::~InputController() { Dispose(); }

void InputController::Dispose() {
  // The map and action pointers belong to the set, so they are cleared before it is destroyed and
  // none is left dangling. A second call, such as the destructor's after an explicit Dispose,
  // finds everything empty and changes nothing.
  m_PlayerActionsCallbackInterfaces.clear();
  m_Player = nullptr;
  m_Player_Tap = nullptr;
  m_Player_Position = nullptr;
  asset_.reset();
}

void InputController::PlayerActions::AddCallbacks(IPlayerActions* instance) const {
  auto& receivers = m_Wrapper->m_PlayerActionsCallbackInterfaces;
  // The list is the guard against double subscription: a receiver added twice would otherwise be
  // told of each phase twice.
  if (!instance || std::find(receivers.begin(), receivers.end(), instance) != receivers.end())
    return;
  receivers.push_back(instance);
  // One handler serves all three phases of an action, so a receiver must read the phase from the
  // context it is given.
  Tap()->started.Subscribe(instance, &IPlayerActions::OnTap);
  Tap()->performed.Subscribe(instance, &IPlayerActions::OnTap);
  Tap()->canceled.Subscribe(instance, &IPlayerActions::OnTap);
  Position()->started.Subscribe(instance, &IPlayerActions::OnPosition);
  Position()->performed.Subscribe(instance, &IPlayerActions::OnPosition);
  Position()->canceled.Subscribe(instance, &IPlayerActions::OnPosition);
}

// Mirrors the six subscriptions of AddCallbacks; a phase added there must be dropped here too. It
// leaves the receiver list alone, which lets SetCallbacks call it while looping over that list.
void InputController::PlayerActions::UnregisterCallbacks(IPlayerActions* instance) const {
  Tap()->started.Unsubscribe(instance, &IPlayerActions::OnTap);
  Tap()->performed.Unsubscribe(instance, &IPlayerActions::OnTap);
  Tap()->canceled.Unsubscribe(instance, &IPlayerActions::OnTap);
  Position()->started.Unsubscribe(instance, &IPlayerActions::OnPosition);
  Position()->performed.Unsubscribe(instance, &IPlayerActions::OnPosition);
  Position()->canceled.Unsubscribe(instance, &IPlayerActions::OnPosition);
}

void InputController::PlayerActions::RemoveCallbacks(IPlayerActions* instance) const {
  auto& receivers = m_Wrapper->m_PlayerActionsCallbackInterfaces;
  auto it = std::find(receivers.begin(), receivers.end(), instance);
  // A receiver that was never registered, null included, has no subscriptions to drop.
  if (it == receivers.end()) return;
  receivers.erase(it);
  UnregisterCallbacks(instance);
}

void InputController::PlayerActions::SetCallbacks(IPlayerActions* instance) const {
  auto& receivers = m_Wrapper->m_PlayerActionsCallbackInterfaces;
  // Unsubscribing comes before the clear, because the list is the only record of who is
  // subscribed. With the list empty, AddCallbacks accepts an instance that was registered before;
  // a null instance simply leaves no receivers.
  for (IPlayerActions* registered : receivers) UnregisterCallbacks(registered);
  receivers.clear();
  AddCallbacks(instance);
}
