/*
 * Runs two kinds of card from level messages, input locks and taps. A level's start fills the goal
 * card and queues names in `waiting`; input opening adds the special enemies found on the grid.
 * ShowNextCard then moves one name from `waiting` to `shown`, places the card and records it.
 * Update closes whichever card is up, the goal first, and LateUpdate places the intro card again
 * when the screen's shape changes.
 */
#include "ui/LevelCards.h"

#include <algorithm>
#include <limits>
#include <optional>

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
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "ui/CardPlacement.h"
#include "ui/GamePause.h"

// Built once and never changed, so the pointers CardFor returns into it stay valid.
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

// Compares text, not pointers. An unknown name gives nullptr, and ShowNextCard then uses the bare
// name as title with an empty text, so names passed to Want should match a `thing` here.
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
    // Restarted at every level start, so a goal card that is still up gets its full time again.
    goalLeft = GOAL_SECONDS;
  }
  if (!level->BarricadeNodes().empty()) Want("Barricades");
  if (level->VikingsToDefeat > 0) Want("Vikings");
  // A level without a colour set counts as 0 colours and queues no colour card.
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

// The same name comes in again each time input opens while such an enemy stands on the board; the
// search keeps it in the queue once.
void LevelCards::Want(const std::string& thing) {
  if (gameManager->Progress.WasIntroduced(thing) || thing == shown) return;
  if (std::find(waiting.begin(), waiting.end(), thing) == waiting.end()) waiting.push_back(thing);
}

void LevelCards::OnInputLock(bool locked) {
  // Stored before the state test below, because HideGoal may call ShowNextCard later and needs the
  // current lock, not the one from the last Gameplay message.
  inputOpen = !locked;
  if (locked || gameManager->GetGameState() != GameState::Gameplay) return;
  // The special enemies standing on the board, once their tutorial is done.
  if (gridManager && gameManager->Progress.ModIntroduced) {
    // Scanned at every opening, not just at the start, since the enemies on the board change
    // during play.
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

// Shows at most one card, oldest first. When something stands in the way the queue is left
// untouched, so the next opening of input or the goal's closing tries again.
void LevelCards::ShowNextCard() {
  if (!shown.empty() || waiting.empty() || !introCard || GoalShown() || !inputOpen) return;
  shown = waiting.front();
  waiting.erase(waiting.begin());
  const Card* card = CardFor(shown);
  if (introTitle) introTitle->text = card ? card->title : shown;
  if (introText) introText->text = card ? card->text : "";
  // Placed before it is switched on, so it does not appear at its previous spot first.
  PlaceCard();
  introCard->SetActive(true);
  // Seen: kept now, in memory and in the file, whatever becomes of the level.
  gameManager->Progress.Introduce(shown);
  const std::string thing = shown;
  std::string problem;
  // A failed write only logs: the card stays up and the record in memory already has it.
  if (!PlayerProgressHelper::UpdateFile([&thing](PlayerProgress& p) { p.Introduce(thing); },
                                        problem))
    engine::Log::Warning("The card seen (" + thing +
                         ") is not kept in the progress file: " + problem);
}

// Rectangles in screen pixels. The result is empty without cells or visible controls, which
// PlaceCard takes as a reason to use the template's place.
std::vector<engine::ui::Rect> LevelCards::Taken() const {
  std::vector<engine::ui::Rect> taken;
  const engine::Camera* camera = engine::Camera::Main();
  if (camera && gridManager) {
    // Each cell's square on the ground, as the camera shows it: the board is
    // the box around them all.
    engine::Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    // Without a single cell, lo and hi keep their inverted start values, and that box must not be
    // passed on.
    bool any = false;
    // Corners half a unit out from the node's position, not centres, so the outer cells are
    // covered to their edges.
    for (const GridNode* node : gridManager->GridToList())
      for (float dx : {-0.5f, 0.5f})
        for (float dz : {-0.5f, 0.5f}) {
          const engine::Vec3 p =
              camera->WorldToScreenPoint(node->Position + engine::Vec3(dx, 0.0f, dz));
          lo = glm::min(lo, engine::Vec2(p.x, p.y));
          hi = glm::max(hi, engine::Vec2(p.x, p.y));
          any = true;
        }
    if (any) taken.push_back(engine::ui::Rect::MinMax(lo, hi));
  }
  for (engine::GameObject* part : keepClear) {
    // A hidden control leaves its room free for the card.
    if (!part || !part->ActiveInHierarchy()) continue;
    if (auto* rect = part->GetComponent<engine::ui::RectTransform>())
      taken.push_back(rect->ScreenRect());
  }
  return taken;
}

void LevelCards::PlaceCard() {
  auto* rect = introCard->GetComponent<engine::ui::RectTransform>();
  if (!rect) return;
  // Read once, before the first write: on a later call the rect holds this method's own placement,
  // not the template's.
  if (!placedFromTemplate) {
    templateAnchorMin = rect->AnchorMin();
    templateAnchorMax = rect->AnchorMax();
    templatePivot = rect->Pivot();
    templatePosition = rect->AnchoredPosition();
    templateSize = rect->SizeDelta();
    placedFromTemplate = true;
  }
  // Set before the fallbacks below, so that a card left at the template's place is not tried again
  // every frame by LateUpdate.
  placedShape = engine::ui::Screen::Shape();
  auto asTemplate = [&] {
    rect->SetAnchors(templateAnchorMin, templateAnchorMax);
    rect->SetPivot(templatePivot);
    rect->SetAnchoredPosition(templatePosition);
    rect->SetSizeDelta(templateSize);
    // An earlier placement may have shrunk the card.
    introCard->transform().SetLocalScale(engine::Vec3(1.0f));
  };
  engine::Transform* up = introCard->transform().Parent();
  auto* parent = up ? up->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  const std::vector<engine::ui::Rect> taken = Taken();
  if (!parent || taken.empty() || parent->Size().x <= 0) return asTemplate();
  // Pixels per canvas unit of the card's parent.
  const engine::ui::Rect area = parent->ScreenRect();
  // A parent 1080 units wide that covers 540 pixels gives 0.5: the gap of 16 units becomes 8
  // pixels and the 560 x 480 side card 280 x 240 pixels.
  const float unit = area.width / parent->Size().x;
  // Written as a negation so that NaN falls back too.
  if (!(unit > 0)) return asTemplate();
  const float gap = CARD_GAP * unit;
  const engine::ui::Rect inner{area.xMin + gap, area.yMin + gap, area.width - 2 * gap,
                               area.height - 2 * gap};
  const CardPlacement::Shape wide{templateSize * unit,
                                  engine::Vec2(inner.center().x, inner.yMax())};
  const CardPlacement::Shape side{engine::Vec2(SIDE_CARD_WIDTH, SIDE_CARD_HEIGHT) * unit,
                                  engine::Vec2(inner.xMin, inner.center().y)};
  const CardPlacement::Shape narrow{engine::Vec2(NARROW_CARD_WIDTH, NARROW_CARD_HEIGHT) * unit,
                                    engine::Vec2(inner.xMin, inner.center().y)};
  const bool landscape = engine::ui::Screen::Width() > engine::ui::Screen::Height();
  // `spot->shape` is an index into this vector, whose order depends on the orientation, so the
  // size below must be read from the same vector.
  const std::vector<CardPlacement::Shape> shapes =
      landscape ? std::vector<CardPlacement::Shape>{side, narrow, wide}
                : std::vector<CardPlacement::Shape>{wide, side, narrow};
  const std::optional<CardPlacement> spot =
      CardPlacement::Find(inner, taken, shapes, gap, MIN_CARD_SCALE);
  if (!spot) {
    engine::Log::Warning("No room for the first-time card clear of the board at " +
                         std::to_string(engine::ui::Screen::Width()) + "x" +
                         std::to_string(engine::ui::Screen::Height()) +
                         "; it lies where the HUD puts it");
    return asTemplate();
  }
  // Laid out from the parent's lower left corner, in its units.
  const engine::Vec2 size = shapes[spot->shape].size / unit;
  rect->SetAnchors(engine::Vec2(0.0f), engine::Vec2(0.0f));
  // With the pivot at the lower left, the scale shrinks the card towards the corner that is
  // positioned here. A spot 60 pixels right of the parent's corner at 0.5 pixels per unit gives x
  // = 120.
  rect->SetPivot(engine::Vec2(0.0f));
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition((spot->rect.min() - area.min()) / unit);
  introCard->transform().SetLocalScale(engine::Vec3(spot->scale, spot->scale, 1.0f));
}

bool LevelCards::GoalShown() const { return goalCard && goalCard->ActiveSelf(); }

// Input may have opened while the goal card held the queue back, so the queue is tried again here.
void LevelCards::HideGoal() {
  if (goalCard) goalCard->SetActive(false);
  ShowNextCard();
}

// Does not call ShowNextCard: a further waiting card comes when input next opens.
void LevelCards::HideCard() {
  if (introCard) introCard->SetActive(false);
  shown.clear();
}

void LevelCards::LateUpdate() {
  // `placedShape` is -1 until PlaceCard has found a rect to place.
  if (!shown.empty() && placedShape >= 0 && engine::ui::Screen::Shape() != placedShape) PlaceCard();
}

void LevelCards::Update() {
  // A pause stops the goal's countdown and keeps taps made meanwhile from closing a card.
  if (GamePause::IsPaused()) return;
  const bool tapped = engine::Input::GetMouseButtonDown(0);
  if (GoalShown()) {
    goalLeft -= engine::Time::DeltaTime();
    if (tapped || goalLeft <= 0) HideGoal();
    // HideGoal may just have put up a first-time card; without this return the same tap would
    // close it at once.
    return;
  }
  if (!shown.empty() && tapped) HideCard();
}
