#pragma once
// Registers the templates of the battle: the enemy and its ice block, the
// barricade, the arrow and the effects.
#include "platform/Template.h"

class BattleTemplates {
 public:
  static void Register(engine::TemplateRegistry& registry);
};
