/*
 * Splits a binding's group list and tests the binding against a mask; the tests are joined by
 * "and", so a mask with no fields set matches every binding.
 */
#include "platform/input/InputBinding.h"

#include <strings.h>

#include <algorithm>

namespace engine {

std::vector<std::string> InputBinding::Groups() const {
  std::vector<std::string> out;
  size_t start = 0;
  // Empty pieces are dropped: "a;;b" gives a and b, and an empty string gives nothing.
  while (start <= groups.size()) {
    size_t end = groups.find(';', start);
    if (end == std::string::npos) end = groups.size();
    if (end > start) out.push_back(groups.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool InputBinding::Matches(const InputBinding& mask) const {
  if (!mask.path.empty() && strcasecmp(mask.path.c_str(), path.c_str()) != 0) return false;
  if (!mask.action.empty() && strcasecmp(mask.action.c_str(), action.c_str()) != 0) return false;
  if (!mask.name.empty() && mask.name != name) return false;
  if (!mask.id.empty() && mask.id != id) return false;
  if (!mask.groups.empty()) {
    auto mine = Groups();
    bool shared = false;
    for (auto& g : mask.Groups())
      if (std::find(mine.begin(), mine.end(), g) != mine.end()) shared = true;
    // A mask of only separators names no group, so it matches nothing.
    if (!shared) return false;
  }
  return true;
}

}  // namespace engine
