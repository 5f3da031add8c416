#include "ui/LevelCards.h"

#include <algorithm>

#include "core/ColorSet.h"
#include "core/GameManager.h"
#include "core/LevelData.h"
#include "core/ListenerSet.h"
#include "enemies/Enemy.h"
#include "grid/GridManager.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Container.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "ui/GamePause.h"

const std::vector<LevelCards::Card>& LevelCards::Cards() {
  static const std::vector<Card> cards = {
      {"Barricades", "Barricades",
       "They hold the march. Enemies behind one beat it down instead of the castle: "
       "clear them before it falls."},
      {"Vikings", "Vikings",
       "A helmet guards them: the first blow takes it off, the next one beats them. "
       "Beat the vikings the level asks for."},
      {"FourColours", "A fourth colour",
       "Groups get smaller: look for the biggest before you tap."},
      {"FiveColours", "All five colours",
       "Groups are rare now: line up the specials for big chains."},
      {"Fire", "Fire enemy", "It blows up its eight neighbours. Tap it, or its group."},
      {"Lightning", "Lightning enemy",
       "It strikes every enemy of its colour. Tap it when its colour is everywhere."},
      {"Ice", "Ice enemy",
       "It freezes its column for a turn: frozen enemies neither march nor strike."},
  };
  return cards;
}

const LevelCards::Card* LevelCards::CardFor(const std::string& thing) {
  for (const Card& c : Cards())
    if (thing == c.thing) return &c;
  return nullptr;
}

void LevelCards::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GameManager>(), c.Resolve<GridManager>());
}

void LevelCards::DependencyInjection(GameManager* game, GridManager* grid) {
  gameManager = game;
  gridManager = grid;
}

// After the HUD has shown its counters; after the tap input took the lock.
constinit const ListenerSet<LevelCards> LevelCards::LISTENERS{
    Listen<Message::StartLevel, &LevelCards::OnStartLevel>(ListenerPriority::HUD),
    Listen<Message::LoadLevel, &LevelCards::OnLoadLevel>(ListenerPriority::HUD),
    Listen<Message::LockInput, &LevelCards::OnInputLock>(ListenerPriority::HUD),
};

void LevelCards::OnEnable() { LISTENERS.AddAll(this); }

void LevelCards::OnDisable() { LISTENERS.RemoveAll(this); }

void LevelCards::OnStartLevel(Level*) { StartOfLevel(); }

void LevelCards::OnLoadLevel(const GameData&) { StartOfLevel(); }

void LevelCards::StartOfLevel() {
  const LevelData* level = gameManager->CurrentLevelData.get();
  if (!level) return;
  if (goalCard) {
    if (goalTitle) goalTitle->text = "Level " + std::to_string(gameManager->Progress.GUILevel());
    std::string goal = "Defeat " + std::to_string(level->EnemiesToDefeat) + " enemies";
    if (level->VikingsToDefeat > 0)
      goal += " and " + std::to_string(level->VikingsToDefeat) + " vikings";
    if (goalText) goalText->text = goal;
    if (hardBadge) hardBadge->SetActive(level->Hard);
    goalCard->SetActive(true);
    goalLeft = GOAL_SECONDS;
  }
  if (!level->BarricadeNodes().empty()) Want("Barricades");
  if (level->VikingsToDefeat > 0) Want("Vikings");
  const int colours = level->ColorSet ? level->ColorSet->ColorsCount() : 0;
  if (colours >= 5) {
    Want("FiveColours");
    // Meeting five colours at once says enough for four as well.
    if (!gameManager->Progress.WasIntroduced("FourColours"))
      gameManager->Progress.Introduce("FourColours");
  } else if (colours == 4) {
    Want("FourColours");
  }
}

void LevelCards::Want(const std::string& thing) {
  if (gameManager->Progress.WasIntroduced(thing) || thing == shown) return;
  if (std::find(waiting.begin(), waiting.end(), thing) == waiting.end()) waiting.push_back(thing);
}

void LevelCards::OnInputLock(bool locked) {
  inputOpen = !locked;
  if (locked || gameManager->GetGameState() != GameState::Gameplay) return;
  // The special enemies standing on the board, once their tutorial is done.
  if (gridManager && gameManager->Progress.ModIntroduced) {
    for (GridNode* node : gridManager->GridToList()) {
      if (!node->Enemy) continue;
      switch (node->Enemy->Type) {
        case EnemyType::Fire:
          Want("Fire");
          break;
        case EnemyType::Lighting:
          Want("Lightning");
          break;
        case EnemyType::Ice:
          Want("Ice");
          break;
        default:
          break;
      }
    }
  }
  ShowNextCard();
}

void LevelCards::ShowNextCard() {
  if (!shown.empty() || waiting.empty() || !introCard || GoalShown() || !inputOpen) return;
  shown = waiting.front();
  waiting.erase(waiting.begin());
  const Card* card = CardFor(shown);
  if (introTitle) introTitle->text = card ? card->title : shown;
  if (introText) introText->text = card ? card->text : "";
  PlaceCard();
  introCard->SetActive(true);
  // Seen: kept now, in memory and in the file, whatever becomes of the level.
  gameManager->Progress.Introduce(shown);
  const std::string thing = shown;
  std::string problem;
  if (!PlayerProgressHelper::UpdateFile([&thing](PlayerProgress& p) { p.Introduce(thing); },
                                        problem))
    engine::Log::Warning("The card seen (" + thing +
                         ") is not kept in the progress file: " + problem);
}

void LevelCards::PlaceCard() {
  auto* rect = introCard->GetComponent<engine::ui::RectTransform>();
  if (!rect) return;
  if (!placedFromTemplate) {
    templateAnchorMin = rect->AnchorMin();
    templateAnchorMax = rect->AnchorMax();
    templatePivot = rect->Pivot();
    templatePosition = rect->AnchoredPosition();
    templateSize = rect->SizeDelta();
    placedFromTemplate = true;
  }
  if (engine::ui::Screen::Width() > engine::ui::Screen::Height()) {
    rect->SetAnchors(engine::Vec2(0.0f, 0.5f), engine::Vec2(0.0f, 0.5f));
    rect->SetPivot(engine::Vec2(0.0f, 0.5f));
    rect->SetAnchoredPosition(engine::Vec2(SIDE_CARD_MARGIN, -SIDE_CARD_MARGIN));
    rect->SetSizeDelta(engine::Vec2(SIDE_CARD_WIDTH, SIDE_CARD_HEIGHT));
  } else {
    rect->SetAnchors(templateAnchorMin, templateAnchorMax);
    rect->SetPivot(templatePivot);
    rect->SetAnchoredPosition(templatePosition);
    rect->SetSizeDelta(templateSize);
  }
}

bool LevelCards::GoalShown() const { return goalCard && goalCard->ActiveSelf(); }

void LevelCards::HideGoal() {
  if (goalCard) goalCard->SetActive(false);
  ShowNextCard();
}

void LevelCards::HideCard() {
  if (introCard) introCard->SetActive(false);
  shown.clear();
}

void LevelCards::Update() {
  if (GamePause::IsPaused()) return;
  const bool tapped = engine::Input::GetMouseButtonDown(0);
  if (GoalShown()) {
    goalLeft -= engine::Time::DeltaTime();
    if (tapped || goalLeft <= 0) HideGoal();
    return;
  }
  if (!shown.empty() && tapped) HideCard();
}
