#pragma once
// The player's input actions, built from the map text embedded below: the set
// "InputController" with one map, "Player", holding the button "Tap" (tap
// interaction) and the value "Position" (pointer position), each bound to the
// mouse and the touch screen. A typed view (`Player()`) reaches the two
// actions; receivers of the IPlayerActions kind can be registered for their
// notifications, although the game itself subscribes to "Tap" directly.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputAction.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputActionMap.h"

class InputController {
 public:
  using CallbackContext = engine::InputAction::CallbackContext;

  // A receiver of both actions' started, performed and canceled notifications.
  class IPlayerActions {
   public:
    virtual ~IPlayerActions() = default;
    virtual void OnTap(const CallbackContext& context) = 0;
    virtual void OnPosition(const CallbackContext& context) = 0;
  };

  // The typed view of the map "Player".
  class PlayerActions {
   public:
    explicit PlayerActions(InputController* wrapper) : m_Wrapper(wrapper) {}
    engine::InputAction* Tap() const { return m_Wrapper->m_Player_Tap; }
    engine::InputAction* Position() const { return m_Wrapper->m_Player_Position; }
    engine::InputActionMap* Get() const { return m_Wrapper->m_Player; }
    void Enable() const { Get()->Enable(); }
    void Disable() const { Get()->Disable(); }
    bool enabled() const { return Get()->enabled(); }
    operator engine::InputActionMap*() const { return Get(); }

    // Registering twice, or registering nothing, does nothing.
    void AddCallbacks(IPlayerActions* instance) const;
    void RemoveCallbacks(IPlayerActions* instance) const;
    // Drops every registered receiver, then registers `instance`.
    void SetCallbacks(IPlayerActions* instance) const;

   private:
    void UnregisterCallbacks(IPlayerActions* instance) const;
    InputController* m_Wrapper;
  };

  // The map the game plays with.
  static const char* const MAP_TEXT;

  // Builds the set from a map text (the embedded one unless told otherwise).
  // Throws engine::InputMapError for a malformed text and std::out_of_range
  // when the map "Player" or one of its two actions is missing.
  explicit InputController(const std::string& mapText = MAP_TEXT);
  ~InputController();
  InputController(const InputController&) = delete;
  InputController& operator=(const InputController&) = delete;

  // Destroys the action set; the controller is unusable afterwards.
  void Dispose();

  engine::InputActionAsset* asset() const { return asset_.get(); }

  // Forwarders to the action set.
  const std::optional<engine::InputBinding>& bindingMask() const { return asset_->bindingMask(); }
  void SetBindingMask(std::optional<engine::InputBinding> mask) {
    asset_->SetBindingMask(std::move(mask));
  }
  const std::optional<std::vector<engine::InputDevice>>& devices() const {
    return asset_->devices();
  }
  void SetDevices(std::optional<std::vector<engine::InputDevice>> devices) {
    asset_->SetDevices(std::move(devices));
  }
  const std::vector<engine::InputControlScheme>& controlSchemes() const {
    return asset_->controlSchemes();
  }
  bool Contains(const engine::InputAction* action) const { return asset_->Contains(action); }
  std::vector<engine::InputAction*> GetEnumerator() const { return asset_->actions(); }
  void Enable() { asset_->Enable(); }
  void Disable() { asset_->Disable(); }
  std::vector<engine::InputBinding> bindings() const { return asset_->bindings(); }
  engine::InputAction* FindAction(const std::string& actionNameOrId,
                                  bool throwIfNotFound = false) const {
    return asset_->FindAction(actionNameOrId, throwIfNotFound);
  }
  int FindBinding(const engine::InputBinding& bindingMask, engine::InputAction*& action) const {
    return asset_->FindBinding(bindingMask, action);
  }

  PlayerActions Player() { return PlayerActions(this); }

 private:
  std::unique_ptr<engine::InputActionAsset> asset_;
  engine::InputActionMap* m_Player = nullptr;
  std::vector<IPlayerActions*> m_PlayerActionsCallbackInterfaces;
  engine::InputAction* m_Player_Tap = nullptr;
  engine::InputAction* m_Player_Position = nullptr;
};
