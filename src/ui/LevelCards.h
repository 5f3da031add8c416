#pragma once
// The short cards of a level, on the HUD. At a level's start a goal card
// says what to defeat (and "Hard level" on the levels marked hard); it goes
// on a tap or after GOAL_SECONDS. The first time the player meets a new thing
// (barricades, vikings, a fourth or a fifth colour, a fire, lightning or ice
// enemy on the board) a card says what it is and what to do, once, while
// input is open; it stays until a tap, so it lies clear of the board and of
// the HUD's controls (CardPlacement), shrunk if it must be: under the top bar
// in portrait, beside the board in landscape. The progress record and its file
// remember every card seen, so it never comes again, even after a loss.
// Neither card takes a tap: a tap on the board plays and closes the card. The
// tutorial level and the second tutorial's special enemy keep their own hints.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"
#include "types/GameState.h"

class GameManager;
class GridManager;
class GameData;
class Level;
namespace engine::ui {
class Text;
}
template <class C>
class ListenerSet;

class LevelCards : public engine::Component {
 public:
  static constexpr float GOAL_SECONDS = 1.5f;
  // Beside the board the first-time card takes one of these shapes (canvas
  // units) instead of the template's wide one: the narrow one fits the
  // margins of a squarish window.
  static constexpr float SIDE_CARD_WIDTH = 560;
  static constexpr float SIDE_CARD_HEIGHT = 480;
  static constexpr float NARROW_CARD_WIDTH = 400;
  static constexpr float NARROW_CARD_HEIGHT = 620;
  // What the card keeps from the screen's edges, the board and the controls.
  static constexpr float CARD_GAP = 16;
  // It shrinks no further to stay clear (its text stays readable).
  static constexpr float MIN_CARD_SCALE = 0.5f;

  struct Card {
    const char* thing;  // the name the progress record keeps
    const char* title;
    const char* text;  // what it is, what to do
  };
  // Every first-time card, in the order a level's start looks for them.
  static const std::vector<Card>& Cards();
  static const Card* CardFor(const std::string& thing);

  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GameManager* gameManager, GridManager* gridManager);

  // Set on the template.
  engine::GameObject* goalCard = nullptr;
  engine::ui::Text* goalTitle = nullptr;
  engine::ui::Text* goalText = nullptr;
  engine::GameObject* hardBadge = nullptr;
  engine::GameObject* introCard = nullptr;
  engine::ui::Text* introTitle = nullptr;
  engine::ui::Text* introText = nullptr;
  // The HUD's parts the first-time card never covers.
  std::vector<engine::GameObject*> keepClear;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // After the HUD's own layout: a card up when the window changed shape is
  // placed again.
  void LateUpdate() override;

  // Start handlers: the goal card, and the new things of the level.
  void OnStartLevel(Level* level);
  void OnLoadLevel(const GameData& gameData);
  // Input opened or closed: a waiting card shows once input is open.
  void OnInputLock(bool locked);

  bool GoalShown() const;
  // The thing whose card is up, or "".
  const std::string& CardShown() const { return shown; }

 private:
  static const ListenerSet<LevelCards> LISTENERS;

  void StartOfLevel();
  // Queues the card for `thing` unless it was seen or is queued.
  void Want(const std::string& thing);
  void ShowNextCard();
  // Clear of the board and the controls; where the template put it when no
  // spot is free (or there is no camera or board to keep clear of).
  void PlaceCard();
  // The board's cells on screen, and the controls shown.
  std::vector<engine::ui::Rect> Taken() const;
  void HideGoal();
  void HideCard();

  GameManager* gameManager = nullptr;
  GridManager* gridManager = nullptr;
  std::vector<std::string> waiting;
  std::string shown;
  float goalLeft = 0;
  bool inputOpen = false;
  bool placedFromTemplate = false;
  int placedShape = -1;  // the screen's shape (ui::Screen::Shape) the card was placed in
  engine::Vec2 templateAnchorMin, templateAnchorMax, templatePivot, templatePosition, templateSize;
};
