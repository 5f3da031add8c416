#pragma once
// The arrow: a shaft along +z with a steel head in front and fletching
// behind; the volley turns it to face its way.
#include "platform/scene/Template.h"

namespace engine {
class GameObject;
}

class ArrowTemplate {
 public:
  static void Register(engine::TemplateRegistry& registry);
  static void Build(engine::GameObject& root);
};
