#pragma once
// A gentle hint for a player who has not tapped for IDLE_SECONDS while the
// board waits for a tap: the tutorials' pointing hand pulses over the best
// group on the board. Any tap ends it (and starts the count again). It waits
// while a card, a tutorial frame or the pause menu is up.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class AssetsConfiguration;
class GameManager;
class GridManager;
class GridNode;
class LevelCards;
class GUIGameplay;
template <class C>
class ListenerSet;

class IdleHint : public engine::Component {
 public:
  static constexpr float IDLE_SECONDS = 6.0f;

  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(AssetsConfiguration* assetsConfig, GameManager* gameManager,
                           GridManager* gridManager);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Listener of LockInput: the count runs only while input is open.
  void OnInputLock(bool locked);

  bool HintShown() const { return static_cast<bool>(hand); }
  // The cells of the group the hand points at.
  const std::vector<GridNode*>& Group() const { return group; }

 private:
  static const ListenerSet<IdleHint> LISTENERS;

  bool Waiting() const;
  void Show();
  void End();

  AssetsConfiguration* assetsConfig = nullptr;
  GameManager* gameManager = nullptr;
  GridManager* gridManager = nullptr;
  LevelCards* cards = nullptr;
  GUIGameplay* hud = nullptr;
  engine::Weak<engine::GameObject> hand;
  std::vector<GridNode*> group;
  float idle = 0;
  bool inputOpen = false;
};
