#pragma once
// Registers the templates of the battle: the enemy and its ice block, the
// barricade, the arrow and the effects.
#include "platform/scene/Template.h"

class BattleTemplates {
 public:
  static void Register(engine::TemplateRegistry& registry);
};
