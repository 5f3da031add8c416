#pragma once
// Creates objects from templates in one scene and injects their components
// with the scene's container, so that everything made during play is wired
// like the scene's own objects. The nested Factory classes of the game types
// (Level::Factory, Enemy::Factory, ...) are this, typed by what they make.
#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/scene/Scene.h"

template <class T>
class TemplateFactory {
 public:
  explicit TemplateFactory(engine::Scene& scene) : scene_(&scene) {}
  virtual ~TemplateFactory() = default;

  // At the template's own position, at the top level (or under `parent`).
  T* Create(const engine::Template& tmpl, engine::Transform* parent = nullptr) {
    return Require(scene_->Instantiate(tmpl, parent, scene_->GetContainer()), tmpl.name);
  }
  T* Create(const std::string& templateName, engine::Transform* parent = nullptr) {
    return Create(Find(templateName), parent);
  }
  // At a world position and rotation under `parent` (nullptr: top level).
  T* Create(const engine::Template& tmpl, engine::Vec3 position, engine::Quat rotation,
            engine::Transform* parent) {
    return Require(scene_->Instantiate(tmpl, position, rotation, parent, scene_->GetContainer()),
                   tmpl.name);
  }
  T* Create(const std::string& templateName, engine::Vec3 position, engine::Quat rotation,
            engine::Transform* parent) {
    return Create(Find(templateName), position, rotation, parent);
  }

  engine::Scene& GetScene() const { return *scene_; }

 private:
  const engine::Template& Find(const std::string& name) const {
    const engine::Template* tmpl = scene_->GetEngine().Templates().Find(name);
    if (!tmpl) throw std::runtime_error("Unknown template '" + name + "'");
    return *tmpl;
  }
  // The made object must carry the component the factory promises.
  T* Require(engine::GameObject* made, const std::string& name) const {
    T* component = made ? made->GetComponent<T>() : nullptr;
    if (!component) {
      if (made) scene_->DestroyImmediate(made);
      throw std::runtime_error("Template '" + name +
                               "' does not make the component its factory creates");
    }
    return component;
  }

  engine::Scene* scene_;
};
