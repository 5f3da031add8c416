/*
 * Controls how one enemy looks and moves: its colours, its visible model, and its paths, attacks,
 * freezing and wobble. Timed actions only schedule tweens and delayed calls and return at once;
 * paths and attacks both finish in GoIdle. Color and the gray flag are kept apart, so an enemy can
 * look grey and still have a colour. The two configurations are used without a null check, so they
 * must be injected before any painting or path, whereas the animator and many model parts may be
 * absent.
 */
#include "enemies/Enemy.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/AssetsConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "core/Messenger.h"
#include "enemies/EnemyAnimator.h"
#include "platform/core/Container.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "util/Vector3Extensions.h"

namespace {

constexpr float kMaxStartDelay =
    0.1f;  // paths start a little apart, so a wave does not move in lockstep
constexpr float kTurnDuration = 0.1f;      // facing the next point of a path
constexpr float kIdleTurnDuration = 0.3f;  // facing the castle again
constexpr float kMaxAttackDelay = 0.2f;
constexpr float kBlowLands = 0.4f;  // after the swing starts
constexpr float kAttackEnds = 0.9f;
constexpr float kThawDuration = 0.5f;
constexpr float kWobbleDegrees = 14.0f;  // the first swing; later ones fade
constexpr float kWobbleSwings = 3.0f;    // side-to-side swings in the wobble
const char* const kErode = "_Erode";

// Parts an enemy does not have are null and are skipped, so callers can paint every model without
// asking which exist.
void Paint(engine::MeshRenderer* renderer, const engine::MaterialRef& material) {
  if (renderer) renderer->SetSharedMaterial(material);
}

}  // namespace

void Enemy::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<AssetsConfiguration>(), c.Resolve<GameplayConfiguration>());
}

void Enemy::DependencyInjection(AssetsConfiguration* assets, GameplayConfiguration* gameplay) {
  assetsConfig = assets;
  gameplayConfig = gameplay;
}

EnemyState Enemy::State() const { return animator ? animator->State() : EnemyState::Idle; }

// Paints the hidden models too, so a later ChangeType shows the right colour at once. None is
// recorded and ends the grey state, but leaves the materials as they are.
void Enemy::SetMaterial(MatColor color) {
  Color = color;
  gray = false;
  if (color == MatColor::None) return;
  auto [body, head] = assetsConfig->GetMat(color);
  Paint(regularBody, body);
  Paint(regularHead, head);
  engine::MaterialRef lightning = assetsConfig->GetLightningMat(color);
  Paint(lightningBody, lightning);
  Paint(lightningHead, lightning);
  Paint(vikingBody, body);
  Paint(vikingHead, head);
}

void Enemy::SetRandomMaterial() {
  gray = false;  // a waiting enemy shows its fighting colour as it leaves its queue
  auto [body, head] = assetsConfig->GetRandomMat();
  Paint(regularBody, body);
  Paint(regularHead, head);
  // Color is worked out from the material actually on the body, so the two cannot disagree.
  // Without a regular body, the drawn material is looked up instead.
  const int color = assetsConfig->GetColor(regularBody ? regularBody->SharedMaterial() : body);
  if (color < 0)
    throw std::logic_error(
        "Enemy \"" + gameObject().Name() +
        "\": the drawn body material is not one of AssetsConfiguration.BodyMaterials");
  Color = static_cast<MatColor>(color);
  engine::MaterialRef lightning = assetsConfig->GetLightningMat(Color);
  Paint(lightningBody, lightning);
  Paint(lightningHead, lightning);
  Paint(vikingBody, body);
  Paint(vikingHead, head);
}

// Color is left alone, and so are the lightning parts; the flag is what tells others, such as
// ColorMark, that the enemy is grey.
void Enemy::TurnGray() {
  gray = true;
  const engine::MaterialRef& grey = assetsConfig->GrayMaterial;
  Paint(regularBody, grey);
  Paint(regularHead, grey);
  Paint(vikingBody, grey);
  Paint(vikingHead, grey);
}

void Enemy::RunPath(const std::vector<engine::Vec3>& targets) { FollowPath(targets, true); }

void Enemy::WalkPath(const std::vector<engine::Vec3>& targets) { FollowPath(targets, false); }

void Enemy::FollowPath(const std::vector<engine::Vec3>& targets, bool run) {
  if (targets.empty())
    throw std::invalid_argument("Enemy \"" + gameObject().Name() +
                                "\": a path needs at least one point");
  // Already there: nothing moves, nothing turns, the animation stays.
  if (Vector3Extensions::Approximately(transform().Position(), targets[0])) return;
  const float speed =
      run ? gameplayConfig->RunSpeedMultiplier : gameplayConfig->WalkSpeedMultiplier;
  // Written as a negation so that NaN is refused as well as zero and negative values; the speed is
  // a divisor below.
  if (!(speed > 0))
    throw std::logic_error(std::string("GameplayConfiguration.") +
                           (run ? "RunSpeedMultiplier" : "WalkSpeedMultiplier") +
                           " must be positive, not " + std::to_string(speed));
  const float delay = engine::Random::Range(0.0f, kMaxStartDelay);
  // The targets are captured by copy because the call runs after this method has returned. The
  // start position is read inside it, so the path begins where the enemy stands by then.
  engine::Tweens::DelayedCall(this, delay, [this, targets, run, speed] {
    if (animator) {
      if (run)
        animator->Run();
      else
        animator->Walk();
    }
    IsMoving = true;
    engine::Sequence path = engine::Tweens::NewSequence();
    engine::Vec3 from = transform().Position();
    for (const engine::Vec3& to : targets) {
      const engine::Vec3 step = to - from;
      // Duration is distance over speed, so a step of 6 at speed 3 takes 2 s. Linear easing keeps
      // the pace even across the points; the turn is joined to its move and runs alongside it,
      // while moves follow one another.
      path.Append(engine::Tweens::Move(transform(), to, glm::length(step) / speed)
                      .SetEase(engine::Ease::Linear));
      // A zero step keeps the heading it has.
      if (glm::length(step) > 1e-6f)
        path.Join(engine::Tweens::Rotate(
            transform(), engine::LookRotation(step, engine::Vec3(0, 1, 0)), kTurnDuration));
      from = to;
    }
    path.OnComplete([this] { GoIdle(); });
  });
}

// IsMoving is cleared at once, before the turn towards +z has finished.
void Enemy::GoIdle() {
  if (animator) animator->Idle();
  IsMoving = false;
  engine::Tweens::Rotate(transform(),
                         engine::LookRotation(engine::Vec3(0, 0, 1), engine::Vec3(0, 1, 0)),
                         kIdleTurnDuration);
}

void Enemy::Atack(bool castle) {
  // All three moments hang off one random delay, so the blow lands exactly
  // 0.4 s after the swing starts.
  const float delay = engine::Random::Range(0.0f, kMaxAttackDelay);
  engine::Tweens::DelayedCall(this, delay, [this] {
    if (animator) animator->Attack();
  });
  // Only an attack on the castle is broadcast; other attacks just play. With a delay of 0.15 s the
  // swing starts at 0.15, the message goes out at 0.55 and the enemy goes idle at 1.05.
  if (castle)
    engine::Tweens::DelayedCall(this, delay + kBlowLands,
                                [] { Messenger::Broadcast<Message::OnAttack>(); });
  engine::Tweens::DelayedCall(this, delay + kAttackEnds, [this] { GoIdle(); });
}

// Fire and Ice lose their colour; the other types keep the one they had. If the model for the type
// is not set, the model shown before stays. Returns this enemy, so calls can be chained.
Enemy* Enemy::ChangeType(EnemyType type) {
  Type = type;
  engine::GameObject* shown = nullptr;
  switch (type) {
    case EnemyType::Regular:
      shown = stickman;
      break;
    case EnemyType::Fire:
      shown = bomberman;
      Color = MatColor::None;
      break;
    case EnemyType::Lighting:
      shown = electro;
      break;
    case EnemyType::Ice:
      shown = ice;
      Color = MatColor::None;
      break;
    case EnemyType::Viking:
      shown = viking;
      break;
  }
  if (shown) {
    // Switch the others off first, so only one model is ever awake.
    for (engine::GameObject* model : {stickman, bomberman, electro, ice, viking})
      if (model && model != shown) model->SetActive(false);
    shown->SetActive(true);
  }
  // Comes after the switch, when the new model is already the active one.
  if (animator) animator->GetAnimator();
  return this;
}

void Enemy::Freeze() {
  // A column frozen again in the turn it thawed keeps its ice.
  thaw.Kill();
  if (IceCube) {
    // A thaw still running would go on raising the erosion after it is reset to 0, so its tween is
    // ended first.
    engine::Tweens::Kill(IceCube);
    IceCube->Material()->SetFloat(kErode, 0);
    IceCube->gameObject().SetActive(true);
  }
  if (animator) animator->Pause();
}

// The ice erodes from its present value to 1 while the animation stays paused. Hiding the cube and
// resuming wait for the same 0.5 s, and the handle kept in `thaw` lets Freeze cancel both.
void Enemy::Unfreeze() {
  if (IceCube) {
    engine::MeshRenderer* cube = IceCube;
    // The tween belongs to the cube, not to the enemy, which is how Freeze can kill it by the cube
    // alone.
    engine::Tweens::To<float>(
        cube, [cube] { return cube->Material()->GetFloat(kErode); },
        [cube](float erode) { cube->Material()->SetFloat(kErode, erode); }, 1.0f, kThawDuration);
  }
  thaw = engine::Tweens::DelayedCall(this, kThawDuration, [this] {
    if (IceCube) IceCube->gameObject().SetActive(false);
    if (animator) animator->Resume();
  });
}

void Enemy::ShowThreat(bool shown) {
  if (threatMark) threatMark->SetActive(shown);
}

bool Enemy::ThreatShown() const { return threatMark && threatMark->ActiveSelf(); }

// Gives the first active model in list order, or null when none is active.
engine::GameObject* Enemy::ActiveModel() const {
  for (engine::GameObject* model : {stickman, bomberman, electro, ice, viking})
    if (model && model->ActiveSelf()) return model;
  return nullptr;
}

void Enemy::Wobble() {
  engine::GameObject* model = ActiveModel();
  if (!model) return;
  engine::Transform& t = model->transform();
  // A wobble already swaying ends at rest first, so taps in a row never tilt it for good.
  engine::Tweens::Kill(t, true);
  // Must be read after the Kill above: taken in mid-sway, the tilt would become the new rest pose.
  const engine::Quat rest = t.LocalRotation();
  engine::Transform* swayed = &t;
  // Shared ownership, because both callbacks use the value long after this method has returned.
  auto phase = std::make_shared<float>(0.0f);
  engine::Tweens::To<float>(
      t, [phase] { return *phase; },
      [phase, swayed, rest](float p) {
        *phase = p;
        // The factor 1 - p shrinks each swing and is 0 at the end, so the model finishes exactly
        // at rest. At p = 1/12 the angle is 14 * 11/12 = 12.8 degrees, and at p = 1/4 it is -10.5.
        const float angle =
            kWobbleDegrees * (1.0f - p) * std::sin(2.0f * 3.14159265f * kWobbleSwings * p);
        swayed->SetLocalRotation(rest * engine::Euler(0.0f, 0.0f, angle));
      },
      1.0f, WOBBLE_SECONDS)
      .SetEase(engine::Ease::Linear);
}
