// The turn of one tap: refusal of a lone enemy, the arrow volley, removal,
// the chain of fire, lightning and ice, the re-pack of the formation, the
// reward modifier, and the report on the bus whose answer lets the enemies
// strike and advance.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "audio/AudioManager.h"
#include "core/ComboTier.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "core/Messenger.h"
#include "enemies/Enemy.h"
#include "grid/ArrowsManager.h"
#include "grid/GridManager.h"
#include "grid/ParticleManager.h"
#include "grid/TurnRules.h"
#include "platform/device/Haptics.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "util/Vector3Extensions.h"

namespace {

constexpr float CHAIN_STEP_SECONDS = 0.1f;
constexpr float SECOND_TUTORIAL_DELAY = 1.0f;
// Until the modifiers have been introduced, a combo this big earns one.
constexpr int32_t INTRODUCTION_COMBO = 3;
const engine::Vec3 ABOVE(0, 1, 0);
// The combo's sparks burst over the tapped cell, at the enemies' heads.
const engine::Vec3 SPARKS_ABOVE(0, 1.5f, 0);
constexpr float SHAKE_SWINGS = 5.0f;

int32_t CountNonVikings(const std::vector<GridNode*>& cluster) {
  return static_cast<int32_t>(std::count_if(cluster.begin(), cluster.end(), [](const GridNode* n) {
    return n->Enemy && n->Enemy->Type != EnemyType::Viking;
  }));
}

}  // namespace

engine::Routine GridManager::EliminationSeq(GridNode* node) {
  comboCount = 0;
  vikingCombo = 0;
  int32_t loopCount = 0;
  std::vector<GridNode*> regularCluster, fireCluster, lightningCluster, iceCluster;

  if (!node || !node->Enemy) co_return;
  GetRegularCluster(node, node->Enemy->Color, regularCluster);
  // A single regular or viking enemy cannot be tapped away; a single modifier can.
  const bool lone =
      regularCluster.size() <= 1 &&
      std::all_of(regularCluster.begin(), regularCluster.end(), [](const GridNode* n) {
        return n->Enemy &&
               (n->Enemy->Type == EnemyType::Regular || n->Enemy->Type == EnemyType::Viking);
      });
  if (lone) {
    RefuseTap(node);
    co_return;
  }

  comboCount += CountNonVikings(regularCluster);
  Messenger::Broadcast<Message::LockInput>(true);

  std::vector<engine::Vec3> targets;
  targets.reserve(regularCluster.size());
  for (const GridNode* n : regularCluster) targets.push_back(n->Position);
  ::ArrowsManager* arrows = arrowsManager;
  if (arrows) {
    arrows->PrepareArrows(targets);
    auto landed = [arrows] { return arrows->ShootingComplete(); };  // named: see Routine.h
    co_await engine::WaitUntil(landed);
  }

  GetModifiers(regularCluster, fireCluster, lightningCluster, iceCluster);
  DestroyRegulars(regularCluster, EnemyType::Regular);

  // The previous turn's freeze lasts until this turn's arrows land.
  for (GridNode* n : GridToList()) {
    if (!n->Frozen) continue;
    n->Frozen = false;
    if (n->Enemy) n->Enemy->Unfreeze();
  }

  while (!fireCluster.empty() || !lightningCluster.empty() || !iceCluster.empty()) {
    ++loopCount;

    for (GridNode* fire : fireCluster) {
      if (!fire->Enemy) continue;
      GetFireCluster(fire, regularCluster);
      DestroyModifier(fire, EnemyType::Fire);
    }
    fireCluster.clear();
    comboCount += CountNonVikings(regularCluster);
    GetModifiers(regularCluster, fireCluster, lightningCluster, iceCluster);
    DestroyRegulars(regularCluster, EnemyType::Fire);

    // New lightning nodes may have joined above; they go off in this pass.
    for (GridNode* lightning : lightningCluster) {
      if (!lightning->Enemy) continue;
      GetLightningCluster(lightning, lightning->Enemy->Color, regularCluster);
      DestroyModifier(lightning, EnemyType::Lighting);
    }
    lightningCluster.clear();
    comboCount += CountNonVikings(regularCluster);
    GetModifiers(regularCluster, fireCluster, lightningCluster, iceCluster);
    DestroyRegulars(regularCluster, EnemyType::Lighting);

    for (GridNode* ice : iceCluster) {
      if (!ice->Enemy) continue;
      FreezeColumn(ice);
      DestroyModifier(ice, EnemyType::Ice);
    }
    iceCluster.clear();

    co_await engine::WaitSeconds(CHAIN_STEP_SECONDS);
  }

  marchLength = std::max(levelConfig->StartHeight - GetMaxColLength(), 1);
  UpdateGrid(marchLength);

  const bool introduced = gameManager->Progress.ModIntroduced;
  if ((comboCount >= gameplayConfig->MinComboForModifier && loopCount == 0) ||
      (comboCount >= INTRODUCTION_COMBO && !introduced)) {
    Enemy* turned = SpawnRandomModifier();
    if (turned && !introduced) {
      engine::Weak<Enemy> weak(turned);
      engine::Tweens::DelayedCall(*this, SECOND_TUTORIAL_DELAY, [weak] {
        if (Enemy* e = weak.Get())
          Messenger::Broadcast<Message::ShowSecondTutorial>(e->transform().Position());
      });
    }
  }

  CelebrateCombo(node->Position);
  moved = false;
  Messenger::Broadcast<Message::OnCombo>(comboCount, vikingCombo,
                                         [this](bool levelWon) { OnComboAnswer(levelWon); });
}

void GridManager::RefuseTap(GridNode* node) {
  if (!node || !node->Enemy) return;
  node->Enemy->Wobble();
  AudioManager::PlayRefusedTap();
}

void GridManager::CelebrateCombo(engine::Vec3 tapped) {
  const ComboTier& tier = ComboTier::For(comboCount, *gameplayConfig);
  if (tier.level == ComboTier::NONE) return;
  particleManager->SpawnComboBurst(tapped + SPARKS_ABOVE, tier.sparks);
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  // The view swings about wherever the framing puts it: each step moves it by
  // the change of the swing, so a re-framing during the shake is kept.
  engine::Transform* view = &camera->transform();
  const engine::Vec3 right = view->Right(), up = view->Up();
  const float strength = tier.shake;
  auto state = std::make_shared<std::pair<float, engine::Vec3>>(0.0f, engine::Vec3(0.0f));
  engine::Tweens::To<float>(
      *view, [state] { return state->first; },
      [state, view, right, up, strength](float p) {
        state->first = p;
        const float fade = strength * (1.0f - p) * (1.0f - p);
        const float turn = 2.0f * 3.14159265f * SHAKE_SWINGS * p;
        const engine::Vec3 offset =
            right * (fade * std::sin(turn)) + up * (0.6f * fade * std::sin(1.7f * turn));
        view->SetPosition(view->Position() + offset - state->second);
        state->second = offset;
      },
      1.0f, SHAKE_SECONDS)
      .SetEase(engine::Ease::Linear);
}

void GridManager::OnComboAnswer(bool levelWon) {
  if (levelWon || moved) return;
  Messenger::Broadcast<Message::AttackCastle>(GetAttackers());
  Messenger::Broadcast<Message::EnemiesApproach>(marchLength);
  moved = true;
}

void GridManager::DestroyRegulars(std::vector<GridNode*>& cluster, EnemyType deathCause) {
  for (GridNode* n : cluster) {
    Enemy* e = n->Enemy;
    if (!e) continue;
    const engine::Vec3 at = e->transform().Position();
    if (deathCause == EnemyType::Lighting) {
      particleManager->SpawnLightningStrike(at + ABOVE);
      AudioManager::Play(Sound::LightningStrike);
    }
    if (e->Type == EnemyType::Viking) {
      // The helmet flies off; the enemy stays as an ordinary one of its colour.
      particleManager->SpawnHelmetParticle(n->Position);
      AudioManager::Play(Sound::HelmetOff);
      e->ChangeType(EnemyType::Regular);
      ++vikingCombo;
    } else {
      n->Enemy = nullptr;
      particleManager->SpawnEnemyDying(e->Color, at + ABOVE);
      AudioManager::Play(Sound::DeathRegular);
      gameObject().GetScene().Destroy(&e->gameObject());
    }
  }
  cluster.clear();
  if (gameManager->Progress.hapticOn) engine::Haptics::Pulse(engine::HapticStrength::Medium);
}

void GridManager::DestroyModifier(GridNode* node, EnemyType type) {
  if (type == EnemyType::Lighting) {
    particleManager->SpawnLightningExplosion(node->Position + ABOVE);
    AudioManager::Play(Sound::DeathLighting);
  }
  if (type == EnemyType::Fire) {
    particleManager->SpawnFireExplosion(node->Position + ABOVE);
    AudioManager::Play(Sound::DeathFire);
    AudioManager::Play(Sound::FireBlast);
  }
  if (type == EnemyType::Ice) {
    AudioManager::Play(Sound::DeathIce);
    AudioManager::Play(Sound::Freeze);
  }
  Enemy* e = node->Enemy;
  node->Enemy = nullptr;
  if (e) gameObject().GetScene().Destroy(&e->gameObject());
}

void GridManager::UpdateGrid(int32_t march) {
  FillRulesBoard(rules);
  const std::vector<int> origin = TurnRules::Repack(rules, march);
  GridNode* const* cells = Grid.begin();
  std::vector<Enemy*> before(origin.size());
  for (size_t i = 0; i < origin.size(); ++i) before[i] = cells[i]->Enemy;
  for (size_t i = 0; i < origin.size(); ++i)
    cells[i]->Enemy = origin[i] < 0 ? nullptr : before[static_cast<size_t>(origin[i])];
}

std::vector<Enemy*> GridManager::GetAttackers() {
  FillRulesBoard(rules);
  GridNode* const* cells = Grid.begin();
  // Only an enemy already standing on its cell strikes; one still walking does not.
  auto standing = [cells](int cell) {
    return Vector3Extensions::Approximately(cells[cell]->Enemy->transform().Position(),
                                            cells[cell]->Position);
  };
  std::vector<Enemy*> attackers;
  TurnRules::Blows(rules, standing, [&attackers, cells](int attacker, int barricade) {
    Enemy* e = cells[attacker]->Enemy;
    if (barricade < 0) {
      attackers.push_back(e);
    } else {
      e->Atack(false);
      cells[barricade]->DamageBarricade();
    }
  });
  return attackers;
}
