/*
 * Fits the console's column to the safe area and centres it when it would be wider than MAX_WIDTH.
 * Fit runs at Start and again in each LateUpdate, so it follows changes of the screen.
 */
#include "devconsole/ConsoleColumn.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace KIVExtensions::ConfigGUI {

void ConsoleColumn::Fit() {
  auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
  engine::ui::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
  if (!parent) return;
  const engine::Vec2 min = engine::ui::Screen::SafeAnchorMin();
  const engine::Vec2 max = engine::ui::Screen::SafeAnchorMax();
  if (rect->AnchorMin() != min || rect->AnchorMax() != max) rect->SetAnchors(min, max);
  const float width = parent->Size().x * (max.x - min.x);
  // A 2000 unit safe width leaves 300 on each side; 1000 gives 0, as the margin is never negative.
  const float side = std::max(0.0f, (width - MAX_WIDTH) / 2);
  // Written only on a change, so a steady layout is not touched each frame.
  if (rect->OffsetMin() != engine::Vec2(side, 0)) rect->SetOffsetMin(engine::Vec2(side, 0));
  if (rect->OffsetMax() != engine::Vec2(-side, 0)) rect->SetOffsetMax(engine::Vec2(-side, 0));
}

}  // namespace KIVExtensions::ConfigGUI
