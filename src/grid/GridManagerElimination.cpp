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
#include "grid/Elimination.h"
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

}  // namespace

engine::Routine GridManager::EliminationSeq(GridNode* node) {
  comboCount = 0;
  vikingCombo = 0;

  if (!IsOnGrid(node) || !node->Enemy) co_return;
  // The turn's own copy of the cells, read again before each part so the
  // rules always see the grid as it stands.
  RulesBoard board = Rules();
  Elimination turn(board, node->X * Height() + node->Y);
  // A single regular or viking enemy cannot be tapped away; a single modifier can.
  if (turn.IsRefused()) {
    RefuseTap(node);
    co_return;
  }

  GridNode* const* cells = Grid.begin();
  comboCount = TurnRules::CountDefeated(board, turn.Cluster());
  Messenger::Broadcast<Message::LockInput>(true);

  std::vector<engine::Vec3> targets;
  targets.reserve(turn.Cluster().size());
  for (int cell : turn.Cluster()) targets.push_back(cells[cell]->Position);
  ::ArrowsManager* arrows = arrowsManager;
  if (arrows) {
    arrows->PrepareArrows(targets);
    auto landed = [arrows] { return arrows->ShootingComplete(); };  // named: see Routine.h
    co_await engine::WaitUntil(landed);
  }
  // A level started meanwhile has built a new grid: this turn is over.
  if (Grid.begin() != cells) co_return;

  FillRulesBoard(board);
  const Elimination::Opening opening = turn.Open();
  comboCount = turn.Defeated();
  DestroyRegulars(opening.hits, EnemyType::Regular);
  // The previous turn's freeze lasts until this turn's arrows land.
  for (int cell : opening.thawed) {
    cells[cell]->Frozen = false;
    if (cells[cell]->Enemy) cells[cell]->Enemy->Unfreeze();
  }

  while (turn.IsChaining()) {
    FillRulesBoard(board);
    const Elimination::Step step = turn.NextStep();
    comboCount = turn.Defeated();
    for (int fire : step.fires) DestroyModifier(cells[fire], EnemyType::Fire);
    DestroyRegulars(step.burnt, EnemyType::Fire);
    for (int lightning : step.lightnings) DestroyModifier(cells[lightning], EnemyType::Lighting);
    DestroyRegulars(step.struck, EnemyType::Lighting);
    for (const Elimination::Freeze& freeze : step.freezes) {
      ShowFreeze(freeze.ice, freeze.frozen);
      DestroyModifier(cells[freeze.ice], EnemyType::Ice);
    }
    co_await engine::WaitSeconds(CHAIN_STEP_SECONDS);
    if (Grid.begin() != cells) co_return;
  }

  marchLength = TurnRules::MarchLength(Rules(), levelConfig->StartHeight);
  UpdateGrid(marchLength);

  const bool introduced = gameManager->Progress.ModIntroduced;
  if ((comboCount >= gameplayConfig->MinComboForModifier && turn.ChainSteps() == 0) ||
      (comboCount >= INTRODUCTION_COMBO && !introduced)) {
    if (Enemy* turned = SpawnRandomModifier()) IntroduceModifier(turned);
  }

  CelebrateCombo(node->Position);
  moved = false;
  Messenger::Broadcast<Message::OnCombo>(comboCount, vikingCombo,
                                         [this](bool levelWon) { OnComboAnswer(levelWon); });
}

void GridManager::IntroduceModifier(Enemy* turned) {
  if (gameManager->Progress.ModIntroduced) return;
  engine::Weak<Enemy> weak(turned);
  engine::Tweens::DelayedCall(*this, SECOND_TUTORIAL_DELAY, [weak] {
    if (Enemy* e = weak.Get())
      Messenger::Broadcast<Message::ShowSecondTutorial>(e->transform().Position());
  });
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

void GridManager::DestroyRegulars(const std::vector<Elimination::Hit>& hits, EnemyType deathCause) {
  for (const Elimination::Hit& hit : hits) {
    GridNode* n = Grid.begin()[hit.cell];
    Enemy* e = n->Enemy;
    if (!e) continue;
    const engine::Vec3 at = e->transform().Position();
    if (deathCause == EnemyType::Lighting) {
      particleManager->SpawnLightningStrike(at + ABOVE);
      AudioManager::Play(Sound::LightningStrike);
    }
    if (hit.helmet) {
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
