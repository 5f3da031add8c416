#pragma once
// An input action set built from a JSON text:
//
//   { "name": "...", "maps": [ { "name": "...", "id": "...",
//       "actions": [ { "name", "type": "Button"|"Value"|"PassThrough", "id",
//                      "expectedControlType", "processors", "interactions",
//                      "initialStateCheck" } ],
//       "bindings": [ { "name", "id", "path", "interactions", "processors",
//                       "groups", "action", "isComposite", "isPartOfComposite" } ] } ],
//     "controlSchemes": [ { "name", "bindingGroup" } ] }
//
// Interactions: "" or "Tap" / "Tap(duration=0.3)" on an action. Processors,
// binding interactions and composite bindings are not supported and are
// rejected. Every error says what is wrong and where.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/InputActionMap.h"
#include "platform/input/InputDevice.h"

namespace engine {

// A malformed input map text.
class InputMapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InputControlScheme {
  std::string name;
  std::string bindingGroup;
};

class InputActionAsset {
 public:
  explicit InputActionAsset(std::string name = {});
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  // Throws InputMapError.
  static std::unique_ptr<InputActionAsset> FromJson(const std::string& text);

  const std::string& name() const { return name_; }
  InputActionMap& AddActionMap(std::string name, std::string id = {});
  std::vector<InputActionMap*> actionMaps() const;
  // By name (case-insensitive) or id; throws std::out_of_range when not found
  // and asked to.
  InputActionMap* FindActionMap(const std::string& nameOrId, bool throwIfNotFound = false) const;
  // "Map/Action", or an action name or id searched map by map.
  InputAction* FindAction(const std::string& nameOrId, bool throwIfNotFound = false) const;

  std::vector<InputAction*> actions() const;
  std::vector<InputBinding> bindings() const;
  bool Contains(const InputAction* action) const;
  // The first binding matching the mask: its index in its action's bindings,
  // and the action; -1 and nullptr when none.
  int FindBinding(const InputBinding& mask, InputAction*& action) const;

  const std::vector<InputControlScheme>& controlSchemes() const { return controlSchemes_; }
  void AddControlScheme(InputControlScheme scheme) { controlSchemes_.push_back(std::move(scheme)); }

  // When set, only bindings matching the mask drive the actions.
  const std::optional<InputBinding>& bindingMask() const { return bindingMask_; }
  void SetBindingMask(std::optional<InputBinding> mask) { bindingMask_ = std::move(mask); }
  // When set, only bindings to these devices drive the actions.
  const std::optional<std::vector<InputDevice>>& devices() const { return devices_; }
  void SetDevices(std::optional<std::vector<InputDevice>> devices) {
    devices_ = std::move(devices);
  }

  void Enable();
  void Disable();
  // True while any of its actions is enabled.
  bool enabled() const;

 private:
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<InputControlScheme> controlSchemes_;
  std::optional<InputBinding> bindingMask_;
  std::optional<std::vector<InputDevice>> devices_;
};

}  // namespace engine
