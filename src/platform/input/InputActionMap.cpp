/*
 * Owns the actions of one map, in the order they were added. AddAction keeps the rule that names
 * differ by more than letter case, so a name given to FindAction fits at most one action's name.
 * Enabling, disabling and the enabled query run over the same list, so the map stores no enabled
 * flag of its own.
 */
#include "platform/input/InputActionMap.h"

#include <strings.h>

#include <stdexcept>

namespace engine {

namespace {
// Ids compare exactly, with or without braces: for id "ab12", both "ab12" and "{ab12}" match.
bool Matches(const std::string& nameOrId, const std::string& name, const std::string& id) {
  if (strcasecmp(nameOrId.c_str(), name.c_str()) == 0) return true;
  // Without this, an action with no id would match an empty string or "{}".
  if (id.empty()) return false;
  if (nameOrId == id) return true;
  return nameOrId.size() == id.size() + 2 && nameOrId.front() == '{' && nameOrId.back() == '}' &&
         nameOrId.compare(1, id.size(), id) == 0;
}
}  // namespace

InputActionMap::InputActionMap(InputActionAsset* asset, std::string name, std::string id)
    : asset_(asset), name_(std::move(name)), id_(std::move(id)) {
  if (name_.empty()) throw std::invalid_argument("an input action map needs a name");
}

InputAction& InputActionMap::AddAction(std::string name, InputActionType type,
                                       std::string expectedControlType, std::string interactions,
                                       std::string processors, bool initialStateCheck,
                                       std::string id) {
  for (auto& a : actions_)
    if (strcasecmp(a->name().c_str(), name.c_str()) == 0)
      throw std::invalid_argument("input action map \"" + name_ + "\" already has an action \"" +
                                  name + "\"");
  // Each action sits behind its own pointer, so the returned reference stays valid when the vector
  // grows.
  actions_.push_back(std::make_unique<InputAction>(
      this, std::move(name), type, std::move(expectedControlType), std::move(interactions),
      std::move(processors), initialStateCheck, std::move(id)));
  return *actions_.back();
}

std::vector<InputAction*> InputActionMap::actions() const {
  std::vector<InputAction*> out;
  for (auto& a : actions_) out.push_back(a.get());
  return out;
}

// Copies the bindings, so changing the result leaves the actions as they are.
std::vector<InputBinding> InputActionMap::bindings() const {
  std::vector<InputBinding> out;
  for (auto& a : actions_) out.insert(out.end(), a->bindings().begin(), a->bindings().end());
  return out;
}

InputAction* InputActionMap::FindAction(const std::string& nameOrId, bool throwIfNotFound) const {
  for (auto& a : actions_)
    if (Matches(nameOrId, a->name(), a->id())) return a.get();
  if (throwIfNotFound)
    throw std::out_of_range("no action \"" + nameOrId + "\" in input action map \"" + name_ + "\"");
  return nullptr;
}

void InputActionMap::Enable() {
  for (auto& a : actions_) a->Enable();
}

void InputActionMap::Disable() {
  for (auto& a : actions_) a->Disable();
}

bool InputActionMap::enabled() const {
  for (auto& a : actions_)
    if (a->enabled()) return true;
  return false;
}

}  // namespace engine
