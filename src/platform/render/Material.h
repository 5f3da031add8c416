#pragma once
// Surface settings shared by renderers. Renderers hold a shared material; one
// that needs its own values (an ice block melting) asks for its own instance.
#include <map>
#include <memory>
#include <string>

#include "platform/scene/Transform.h"

namespace engine {

class Material {
 public:
  Material() = default;
  Material(std::string name, Vec4 color, std::string shader = "lit")
      : name_(std::move(name)), shader_(std::move(shader)), color_(color) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // "lit" (diffuse with the scene's light), "unlit", "glow" (lit plus emission).
  const std::string& Shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }
  Vec4 Color() const { return color_; }
  void SetColor(Vec4 color) { color_ = color; }

  // Named float properties, e.g. "_Erode" (0 = whole, 1 = dissolved).
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  float GetFloat(const std::string& property, float fallback = 0) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
  }
  bool HasFloat(const std::string& property) const { return floats_.count(property) > 0; }

  std::shared_ptr<Material> Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    return copy;
  }

 private:
  std::string name_;
  std::string shader_ = "lit";
  Vec4 color_{1, 1, 1, 1};
  std::map<std::string, float> floats_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
