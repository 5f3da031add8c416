/*
 * Counts idle time in Update and, at the limit, puts a pulsing hand on the first cell of the best
 * group. A press or an input lock zeroes the count and ends the hint through End, which also runs
 * on disable. HandPulse does the animation as a routine on this component.
 */
#include "ui/IdleHint.h"

#include "core/AssetsConfiguration.h"
#include "core/GameManager.h"
#include "core/ListenerSet.h"
#include "grid/GridManager.h"
#include "grid/GridNode.h"
#include "platform/animation/Animator.h"
#include "platform/core/Container.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "ui/GUIGameplay.h"
#include "ui/GamePause.h"
#include "ui/HandPulse.h"
#include "ui/LevelCards.h"

void IdleHint::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<AssetsConfiguration>(), c.Resolve<GameManager>(),
                      c.Resolve<GridManager>());
}

void IdleHint::DependencyInjection(AssetsConfiguration* assets, GameManager* game,
                                   GridManager* grid) {
  assetsConfig = assets;
  gameManager = game;
  gridManager = grid;
}

void IdleHint::Awake() {
  cards = GetComponent<LevelCards>();
  hud = GetComponent<GUIGameplay>();
}

// After the tap input took the lock's change.
constinit const ListenerSet<IdleHint> IdleHint::LISTENERS{
    Listen<Message::LockInput, &IdleHint::OnInputLock>(ListenerPriority::HUD),
};

void IdleHint::OnEnable() { LISTENERS.AddAll(this); }

void IdleHint::OnDisable() {
  LISTENERS.RemoveAll(this);
  End();
}

// Input counts as closed until the first unlock message arrives, so no hint can appear before
// then.
void IdleHint::OnInputLock(bool locked) {
  inputOpen = !locked;
  idle = 0;
  if (locked) End();
}

// The cards and the HUD are optional: if either component is absent from this object, it simply
// blocks nothing.
bool IdleHint::Waiting() const {
  auto shown = [](const engine::Component* c) { return c && c->gameObject().ActiveInHierarchy(); };
  return inputOpen && gameManager->GetGameState() == GameState::Gameplay &&
         !GamePause::IsPaused() &&
         !(cards && (cards->GoalShown() || !cards->CardShown().empty())) &&
         !(hud && (shown(hud->Tutorial1) || shown(hud->Tutorial2)));
}

void IdleHint::Update() {
  if (engine::Input::GetMouseButtonDown(0)) {
    idle = 0;
    End();
    return;
  }
  // The count is held, not reset, while Waiting is false: 4 seconds counted before a card appears
  // leave 2 to go after it, unless a press or a lock zeroes it.
  if (HintShown() || !Waiting()) return;
  idle += engine::Time::DeltaTime();
  if (idle >= IDLE_SECONDS) Show();
}

void IdleHint::Show() {
  group = gridManager->GetBestCombo();
  // With no group, or no hand prefab configured, no hint starts. The count stays at the limit, so
  // the next waiting frame tries again.
  if (group.empty() || !group.front() || assetsConfig->HandPrefab.empty()) return;
  hand = gameObject().GetScene().Instantiate(assetsConfig->HandPrefab, group.front()->Position,
                                             engine::Quat(1, 0, 0, 0));
  StartRoutine(HandPulse::Run(hand));
}

void IdleHint::End() {
  HandPulse::End(*this, hand, nullptr);
  // HandPulse::End returns early when the hand is already gone, so the reference and group are
  // cleared here in either case.
  hand.Reset();
  group.clear();
}
