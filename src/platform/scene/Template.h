#pragma once
// A template is a named builder that makes an object tree with its components
// and authored values (a character with its models, a stage, a screen, an effect).
// Content refers to templates by name.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;

using TemplateBuilder = std::function<void(GameObject& root)>;

struct Template {
  std::string name;
  TemplateBuilder build;
};

class TemplateRegistry {
 public:
  void Register(std::string name, TemplateBuilder build);
  // nullptr when no template has that name.
  const Template* Find(const std::string& name) const;
  bool Has(const std::string& name) const { return Find(name) != nullptr; }
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Template> templates_;
};

}  // namespace engine
