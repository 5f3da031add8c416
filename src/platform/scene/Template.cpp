/*
 * Stores template builders in a map keyed by name and hands them out by lookup; registering a name
 * again replaces the earlier builder, and Names() comes out sorted.
 */
#include "platform/scene/Template.h"

namespace engine {

void TemplateRegistry::Register(std::string name, TemplateBuilder build) {
  templates_[name] = Template{name, std::move(build)};
}

const Template* TemplateRegistry::Find(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [name, t] : templates_) out.push_back(name);
  return out;
}

}  // namespace engine
