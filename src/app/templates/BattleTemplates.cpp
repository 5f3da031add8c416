/*
 * Passes one registry to the four battle template classes in turn; another such class needs its
 * own call here.
 */
#include "app/templates/BattleTemplates.h"

#include "app/templates/ArrowTemplate.h"
#include "app/templates/BarricadeTemplate.h"
#include "app/templates/EffectTemplates.h"
#include "app/templates/EnemyTemplate.h"

void BattleTemplates::Register(engine::TemplateRegistry& registry) {
  EnemyTemplate::Register(registry);
  BarricadeTemplate::Register(registry);
  ArrowTemplate::Register(registry);
  EffectTemplates::Register(registry);
}
