/*
 * Builds a section's rectangles and keeps two heights in step as rows arrive. Build puts the card,
 * the title and the rows' area side by side under one header rectangle; the card is stretched over
 * the header, so it follows when Add resizes the header. The height of the rows' area is the only
 * running total: Add reads it to place the next row and then writes it back.
 */
#include "devconsole/HeaderController.h"

#include "devconsole/ConsoleWidgets.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace KIVExtensions::ConfigGUI {

using engine::Vec2;

namespace {
constexpr float kTitleBand = 104;  // from the card's top to its rows
// With 200 extra units in the header, 104 above the rows and 48 below the card leave 48 units of
// card under the last row.
constexpr float kGapBelow = 48;    // between this card and the next section
}  // namespace

HeaderController* HeaderController::Build(engine::Transform& parent) {
  auto* header = ConsoleWidgets::Rect(parent, "Section", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  header->SetSizeDelta(Vec2(0, HEADER_EXTRA_HEIGHT));
  auto* card = ConsoleWidgets::Rect(header->transform(), "Card", Vec2(0), Vec2(1), Vec2(0.5f));
  card->SetOffsetMin(Vec2(16, kGapBelow));
  card->SetOffsetMax(Vec2(-16, 0));
  ConsoleWidgets::Panel(*card, ConsoleStyle::kCard, 20);
  auto* title =
      ConsoleWidgets::Rect(header->transform(), "Title", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  title->SetSizeDelta(Vec2(-56, 80));
  title->SetAnchoredPosition(Vec2(0, -12));
  engine::ui::Text* label = ConsoleWidgets::Label(*title, "", 34, ConsoleStyle::kText);
  label->bold = true;
  label->wrap = false;
  // The rows' area starts with no height; Add grows it.
  auto* rows =
      ConsoleWidgets::Rect(header->transform(), "Content", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  rows->SetSizeDelta(Vec2(-32, 0));
  rows->SetAnchoredPosition(Vec2(0, -kTitleBand));
  auto* section = header->gameObject().AddComponent<HeaderController>();
  section->header = header;
  section->content = rows;
  section->fieldName = label;
  return section;
}

void HeaderController::SetName(const std::string& name) {
  if (fieldName) fieldName->text = name;
}

// The row needs its final height before this call, because later changes to it are not picked up.
// Rows of 100 and 60 land at 0 and -100, leaving the rows' area at 160 and the header at 360.
void HeaderController::Add(engine::ui::RectTransform& listElement) {
  if (!content || !header) return;
  const float placed = content->Size().y;
  listElement.transform().SetParent(&content->transform(), false);
  // Stacked below the rows already there: each row is pinned to the top.
  listElement.SetAnchoredPosition(Vec2(listElement.AnchoredPosition().x, -placed));
  content->SetSizeWithCurrentAnchors(1, placed + listElement.Size().y);
  header->SetSizeWithCurrentAnchors(1, content->Size().y + HEADER_EXTRA_HEIGHT);
}

}  // namespace KIVExtensions::ConfigGUI
