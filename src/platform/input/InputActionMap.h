#pragma once
// A named group of input actions, enabled and disabled together.
#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputAction.h"

namespace engine {

class InputActionAsset;

class InputActionMap {
 public:
  InputActionMap(InputActionAsset* asset, std::string name, std::string id = {});
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  InputActionAsset* asset() const { return asset_; }

  // Throws std::invalid_argument when the name is taken in this map.
  InputAction& AddAction(std::string name, InputActionType type,
                         std::string expectedControlType = {}, std::string interactions = {},
                         std::string processors = {}, bool initialStateCheck = false,
                         std::string id = {});
  std::vector<InputAction*> actions() const;
  std::vector<InputBinding> bindings() const;
  // By name (case-insensitive) or id. Throws std::out_of_range with the name
  // when not found and asked to.
  InputAction* FindAction(const std::string& nameOrId, bool throwIfNotFound = false) const;

  void Enable();
  void Disable();
  // True while any of its actions is enabled.
  bool enabled() const;

 private:
  InputActionAsset* asset_;
  std::string name_;
  std::string id_;
  std::vector<std::unique_ptr<InputAction>> actions_;
};

}  // namespace engine
