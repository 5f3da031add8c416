#pragma once
// One binding of an action to a control path, as authored in the input map.
#include <string>
#include <vector>

namespace engine {

struct InputBinding {
  std::string name;
  std::string id;
  std::string path;
  std::string interactions;
  std::string processors;
  std::string groups;  // ';'-separated
  std::string action;  // the action's name within its map
  bool isComposite = false;
  bool isPartOfComposite = false;

  std::vector<std::string> Groups() const;
  // A mask matches when each of its non-empty fields (path, groups, action,
  // name, id) matches this binding; paths compare case-insensitively and a
  // group mask matches when it shares a group.
  bool Matches(const InputBinding& mask) const;
};

}  // namespace engine
