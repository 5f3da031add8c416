/*
 * Passes the same registry to four template classes in turn, so a caller needs one call instead of
 * four.
 */
#include "app/BattleTemplates.h"

#include "app/ArrowTemplate.h"
#include "app/BarricadeTemplate.h"
#include "app/EffectTemplates.h"
#include "app/EnemyTemplate.h"

void BattleTemplates::Register(engine::TemplateRegistry& registry) {
  EnemyTemplate::Register(registry);
  BarricadeTemplate::Register(registry);
  ArrowTemplate::Register(registry);
  EffectTemplates::Register(registry);
}
