/*
 * Builds an action set from JSON and looks up its maps, actions and bindings. FromJson reads
 * through Reader, whose failures throw InputMapError with the place in the text, and creates each
 * map's actions before its bindings, because a binding has to find its action. The asset owns the
 * maps through unique_ptr and hands out plain pointers that are good only while it lives. Its mask
 * and device list are read back by the actions when they combine their controls.
 */
#include "platform/input/InputActionAsset.h"

#include <strings.h>

#include <nlohmann/json.hpp>

namespace engine {

namespace {
using Json = nlohmann::json;

// Names match in any case, ids exactly, with or without braces: "ab" and "{ab}" both find id "ab".
// An empty id matches nothing, so an empty search text cannot pick an entry that lacks an id.
bool Matches(const std::string& nameOrId, const std::string& name, const std::string& id) {
  if (strcasecmp(nameOrId.c_str(), name.c_str()) == 0) return true;
  return !id.empty() && (nameOrId == id || nameOrId == "{" + id + "}");
}

// Reads the input map text, naming the place of every fault.
class Reader {
 public:
  // Never returns, which lets callers use a checked pointer straight after the call. An empty
  // place is left out of the message.
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw InputMapError("input map" + (where.empty() ? std::string() : " " + where) + ": " + what);
  }
  // A key set to null counts as absent. The pointer refers into the parsed document, so the
  // document must outlive it.
  const Json* Field(const Json& object, const char* key, const std::string& where) const {
    if (!object.is_object()) Fail(where, "must be an object");
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
  }
  // A missing optional text reads as "", the same as one written empty. A required one must be
  // present and not empty.
  std::string String(const Json& object, const char* key, const std::string& where,
                     bool required = false) const {
    const Json* v = Field(object, key, where);
    if (!v) {
      if (required) Fail(where, std::string("missing \"") + key + "\"");
      return {};
    }
    if (!v->is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
    std::string s = v->get<std::string>();
    if (required && s.empty()) Fail(where, std::string("\"") + key + "\" must not be empty");
    return s;
  }
  bool Bool(const Json& object, const char* key, const std::string& where) const {
    const Json* v = Field(object, key, where);
    if (!v) return false;
    if (!v->is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
    return v->get<bool>();
  }
  // Returns null only for an absent optional array; an absent required one throws, so that result
  // can be dereferenced directly.
  const Json* Array(const Json& object, const char* key, const std::string& where,
                    bool required = false) const {
    const Json* v = Field(object, key, where);
    if (!v) {
      if (required) Fail(where, std::string("missing \"") + key + "\"");
      return nullptr;
    }
    if (!v->is_array()) Fail(where, std::string("\"") + key + "\" must be an array");
    return v;
  }
};

// Place("maps", 2, "Play") gives maps[2] "Play"; without a name only maps[2]. Indexes count from
// zero.
std::string Place(const std::string& list, size_t index, const std::string& name) {
  std::string s = list + "[" + std::to_string(index) + "]";
  return name.empty() ? s : s + " \"" + name + "\"";
}

// A missing type means Value. The last line needs no return after it because Fail always throws.
InputActionType ParseType(const Reader& r, const std::string& text, const std::string& where) {
  if (text.empty() || strcasecmp(text.c_str(), "Value") == 0) return InputActionType::Value;
  if (strcasecmp(text.c_str(), "Button") == 0) return InputActionType::Button;
  if (strcasecmp(text.c_str(), "PassThrough") == 0) return InputActionType::PassThrough;
  r.Fail(where, "unknown action type \"" + text + "\" (Button, Value or PassThrough)");
}
}  // namespace

InputActionAsset::InputActionAsset(std::string name) : name_(std::move(name)) {}

// Stops at the first fault. The asset is still held by its unique_ptr then, so everything built so
// far is released and the caller gets a complete set or an exception.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text) {
  Reader r;
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Turns the library's error into InputMapError, so callers have one type to catch for faults
    // in the text.
    r.Fail("", std::string("not valid JSON: ") + e.what());
  }
  if (!root.is_object()) r.Fail("", "the top level must be an object");
  auto asset = std::make_unique<InputActionAsset>(r.String(root, "name", ""));
  const std::string top = asset->name_.empty() ? std::string() : "\"" + asset->name_ + "\"";
  // Puts the quoted asset name in front of a place, or nothing when the asset is unnamed.
  auto join = [&top](const std::string& rest) { return top.empty() ? rest : top + " " + rest; };

  const Json& maps = *r.Array(root, "maps", top, true);
  for (size_t m = 0; m < maps.size(); ++m) {
    // The place starts with the index alone, so a missing name can be reported too, and is rebuilt
    // with the name once that is known. Actions and bindings do the same.
    std::string mapWhere = join(Place("maps", m, ""));
    std::string mapName = r.String(maps[m], "name", mapWhere, true);
    mapWhere = join(Place("maps", m, mapName));
    // The lookup ignores case, so "UI" and "ui" clash. Without this check a search by name would
    // reach only the first of them.
    if (asset->FindActionMap(mapName)) r.Fail(mapWhere, "a second map with this name");
    InputActionMap& map = asset->AddActionMap(mapName, r.String(maps[m], "id", mapWhere));

    if (const Json* actions = r.Array(maps[m], "actions", mapWhere)) {
      for (size_t a = 0; a < actions->size(); ++a) {
        const Json& action = (*actions)[a];
        std::string where = mapWhere + ": " + Place("actions", a, "");
        std::string name = r.String(action, "name", where, true);
        where = mapWhere + ": " + Place("actions", a, name);
        InputActionType type = ParseType(r, r.String(action, "type", where), where);
        // The action's constructor reports bad settings as std::invalid_argument, without a place;
        // the catch adds it. InputMapError is not of that type, so faults found by Reader inside
        // the try pass through unchanged and do not get the place twice.
        try {
          map.AddAction(name, type, r.String(action, "expectedControlType", where),
                        r.String(action, "interactions", where),
                        r.String(action, "processors", where),
                        r.Bool(action, "initialStateCheck", where), r.String(action, "id", where));
        } catch (const std::invalid_argument& e) {
          r.Fail(where, e.what());
        }
      }
    }
    // Runs after all actions of the map exist, so the order of the two arrays in the text does not
    // matter.
    if (const Json* bindings = r.Array(maps[m], "bindings", mapWhere)) {
      for (size_t b = 0; b < bindings->size(); ++b) {
        const Json& binding = (*bindings)[b];
        std::string where = mapWhere + ": " + Place("bindings", b, "");
        InputBinding ib;
        ib.path = r.String(binding, "path", where, true);
        where = mapWhere + ": " + Place("bindings", b, ib.path);
        ib.name = r.String(binding, "name", where);
        ib.id = r.String(binding, "id", where);
        ib.interactions = r.String(binding, "interactions", where);
        ib.processors = r.String(binding, "processors", where);
        ib.groups = r.String(binding, "groups", where);
        ib.action = r.String(binding, "action", where, true);
        ib.isComposite = r.Bool(binding, "isComposite", where);
        ib.isPartOfComposite = r.Bool(binding, "isPartOfComposite", where);
        InputAction* target = map.FindAction(ib.action);
        if (!target) r.Fail(where, "no action \"" + ib.action + "\" in this map");
        // Stores the action's own name, whatever spelling the text used to refer to it.
        ib.action = target->name();
        try {
          target->AddBinding(ib);
        } catch (const std::invalid_argument& e) {
          r.Fail(where, e.what());
        }
      }
    }
  }

  // Schemes are optional and only recorded; they do not filter bindings unless a mask is set
  // separately.
  if (const Json* schemes = r.Array(root, "controlSchemes", top)) {
    for (size_t s = 0; s < schemes->size(); ++s) {
      std::string where = join(Place("controlSchemes", s, ""));
      InputControlScheme scheme;
      scheme.name = r.String((*schemes)[s], "name", where, true);
      scheme.bindingGroup = r.String((*schemes)[s], "bindingGroup", where);
      asset->AddControlScheme(std::move(scheme));
    }
  }
  return asset;
}

// The map gets a pointer back to this asset, through which its actions find the mask and device
// list. The returned reference stays valid as more maps are added, since the vector moves the
// owning pointers and not the maps.
InputActionMap& InputActionAsset::AddActionMap(std::string name, std::string id) {
  maps_.push_back(std::make_unique<InputActionMap>(this, std::move(name), std::move(id)));
  return *maps_.back();
}

std::vector<InputActionMap*> InputActionAsset::actionMaps() const {
  std::vector<InputActionMap*> out;
  for (auto& m : maps_) out.push_back(m.get());
  return out;
}

// The first match in the order of adding wins. Pass throwIfNotFound when a missing map is an
// error, otherwise test for null.
InputActionMap* InputActionAsset::FindActionMap(const std::string& nameOrId,
                                                bool throwIfNotFound) const {
  for (auto& m : maps_)
    if (Matches(nameOrId, m->name(), m->id())) return m.get();
  if (throwIfNotFound)
    throw std::out_of_range("no action map \"" + nameOrId + "\" in input actions \"" + name_ +
                            "\"");
  return nullptr;
}

InputAction* InputActionAsset::FindAction(const std::string& nameOrId, bool throwIfNotFound) const {
  // Splits at the first slash: "Play/Move/Fast" looks in map "Play" for "Move/Fast". A text with a
  // slash is never searched across the other maps.
  if (size_t slash = nameOrId.find('/'); slash != std::string::npos) {
    InputActionMap* map = FindActionMap(nameOrId.substr(0, slash), throwIfNotFound);
    return map ? map->FindAction(nameOrId.substr(slash + 1), throwIfNotFound) : nullptr;
  }
  // Each map is asked without throwing, because a miss in one must not end the search of the rest.
  for (auto& m : maps_)
    if (InputAction* a = m->FindAction(nameOrId)) return a;
  if (throwIfNotFound)
    throw std::out_of_range("no action \"" + nameOrId + "\" in input actions \"" + name_ + "\"");
  return nullptr;
}

std::vector<InputAction*> InputActionAsset::actions() const {
  std::vector<InputAction*> out;
  for (auto& m : maps_)
    for (InputAction* a : m->actions()) out.push_back(a);
  return out;
}

// Returns copies in map order. A position in this list is not the index FindBinding gives, which
// counts within one action.
std::vector<InputBinding> InputActionAsset::bindings() const {
  std::vector<InputBinding> out;
  for (auto& m : maps_)
    for (auto& b : m->bindings()) out.push_back(b);
  return out;
}

// Compares the owning asset and not names, so an action of the same name in another asset is not
// contained. Null and actions without a map give false.
bool InputActionAsset::Contains(const InputAction* action) const {
  return action && action->actionMap() && action->actionMap()->asset() == this;
}

// Goes through the actions in map order and stops at the first match, so a broad mask yields the
// earliest binding. The output is written on a miss as well, which clears any pointer the caller
// had there.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
  for (InputAction* a : actions()) {
    const auto& list = a->bindings();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].Matches(mask)) {
        action = a;
        return static_cast<int>(i);
      }
  }
  action = nullptr;
  return -1;
}

void InputActionAsset::Enable() {
  for (auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
  for (auto& m : maps_) m->Disable();
}

// One enabled map is enough, so true does not mean that every map is enabled.
bool InputActionAsset::enabled() const {
  for (auto& m : maps_)
    if (m->enabled()) return true;
  return false;
}

}  // namespace engine
