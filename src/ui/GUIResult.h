#pragma once
// What a game-over card says about the level: on the win card the stars the
// castle's hit points earned, revealed one by one; on the lose card how much
// was left to do ("12 of 40 to go").
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

class GameManager;
class GameplayConfiguration;
class LevelsConfiguration;
namespace engine::ui {
class Text;
}

class GUIResult : public engine::Component {
 public:
  // Seconds before the first star, and between stars.
  static constexpr float FIRST_STAR_DELAY = 0.45f;
  static constexpr float STAR_INTERVAL = 0.3f;
  static constexpr float STAR_POP = 0.35f;

  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GameManager* gameManager, GameplayConfiguration* gameplayConfig,
                           LevelsConfiguration* levelsConfig);

  // Set on the template.
  bool win = false;
  std::vector<engine::Transform*> stars;  // the three gold stars, left to right
  engine::ui::Text* messageTMP = nullptr;

  void Start() override;

  // The stars shown when the reveal is over.
  int32_t StarsEarned() const { return earned; }
  int32_t StarsShown() const;
  // "12 of 40 to go", with the vikings when the level has them.
  std::string LeftToDo() const;

 private:
  engine::Routine Reveal(int32_t count);

  GameManager* gameManager = nullptr;
  GameplayConfiguration* gameplayConfig = nullptr;
  LevelsConfiguration* levelsConfig = nullptr;
  int32_t earned = 0;
};
