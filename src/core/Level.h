#pragma once
// The root of a level object: castle, turrets, spawn points, decorations and
// the two tutorials. It keeps the three numbers that decide the level (the
// castle's hit points, the enemies and the vikings still to defeat), reports
// the loss and the win, and shakes the castle at every hit.
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "types/TemplateFactory.h"

class AssetsConfiguration;
class GameplayConfiguration;
class LevelsConfiguration;
class GameManager;
class GameData;
class ArrowsManager;
class LevelTutorial;

template <class C>
class ListenerSet;

class Level : public engine::Component {
 public:
  // Creates the level object from a level template; its components are injected.
  class Factory : public TemplateFactory<Level> {
   public:
    using TemplateFactory<Level>::TemplateFactory;
  };

  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(AssetsConfiguration* assetsConfig, GameplayConfiguration* gameplayConfig,
                           LevelsConfiguration* levelsConfig, GameManager* gameManager);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  int32_t EnemiesLeft = 0;
  int32_t VikingsLeft = 0;

  // Set on the template.
  engine::Transform* castleTransform = nullptr;
  engine::Transform* sliderPivot = nullptr;
  std::vector<engine::GameObject*> visuals;
  ::ArrowsManager* ArrowsManager = nullptr;
  std::vector<engine::Transform*> SpawnTransforms;

  int32_t CastleHP() const { return castleHP; }
  void SetCastleHP(int32_t value) { castleHP = value; }
  // The world position of the slider pivot.
  engine::Vec3 CastlePosition() const;
  ::AssetsConfiguration* AssetsConfiguration() const { return assetsConfig; }
  LevelTutorial* SecTutorial() const { return secTutorial; }

  // Start handlers: exactly one of them sets the counters.
  void StartTutorial();
  void SetEnemiesLeft(Level* level);
  void LoadLevel(const GameData& gameData);
  // One hit lands on the castle.
  void UpdateHP();
  // After every elimination; true when the level is now won.
  bool UpdateEnemiesLeft(int32_t count, int32_t vikingCount);
  void ShakeCastle();
  // Shows one of the decorations, chosen at random.
  void GetRandomVisuals();

 private:
  // Its bus listeners, added by OnEnable and removed by OnDisable.
  static const ListenerSet<Level> LISTENERS;

  ::AssetsConfiguration* assetsConfig = nullptr;
  GameplayConfiguration* gameplayConfig = nullptr;
  LevelsConfiguration* levelsConfig = nullptr;
  GameManager* gameManager = nullptr;
  LevelTutorial* secTutorial = nullptr;
  int32_t castleHP = 0;
};
