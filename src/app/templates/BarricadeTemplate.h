#pragma once
// The barricade: a palisade of pointed stakes held by cross planks, tall
// enough that a stub still shows after it has sunk two units.
#include "platform/scene/Template.h"

namespace engine {
class GameObject;
}

class BarricadeTemplate {
 public:
  static void Register(engine::TemplateRegistry& registry);
  static void Build(engine::GameObject& root);
};
