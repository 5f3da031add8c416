/*
 * Builds the option list as new objects under the root canvas when the dropdown opens and destroys
 * them when it closes. The blocker's button and the rows' toggles call back through a weak handle,
 * ending in Hide or Choose. The list_ handle doubles as the open state: Show sets it, Hide resets
 * it and IsExpanded reads it. The two value setters clamp to the options and refresh the caption,
 * and only SetValue tells the listeners.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace engine::ui {

namespace {
// The list and its blocker draw this far above the dropdown's own canvas.
constexpr int kBlockerOrder = 29999;
// One above the blocker, so rows win the raycast where the two overlap.
constexpr int kListOrder = 30000;
}  // namespace

void Dropdown::SetValue(int value) {
  // With three options, 7 becomes 2 and -1 becomes 0. No options is handled apart, because the
  // upper bound would then be -1, below the lower one, which std::clamp does not allow.
  int v = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
  bool changed = v != value_;
  value_ = v;
  RefreshShownValue();
  // Comes last, so a listener that reads Value() or the caption finds the new state.
  if (changed) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
  value_ = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // The options vector is public and may have shrunk, so an index past its end shows an empty
  // caption; value_ itself is left as it is.
  if (Text* caption = caption_.Get())
    caption->text =
        (value_ >= 0 && value_ < static_cast<int>(options.size())) ? options[value_].text : "";
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, {}});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // Goes back to 0 without telling onValueChanged.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* caption) {
  caption_ = Weak<Text>(caption);
  RefreshShownValue();
}

std::vector<GameObject*> Dropdown::Items() const {
  std::vector<GameObject*> out;
  for (auto& w : items_)
    if (GameObject* o = w.Get()) out.push_back(o);
  return out;
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  if (IsExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::OnKey(KeyCode key) {
  if (key == KeyCode::Escape) Hide();
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::Choose(int index) {
  // Closing first means the listeners run with the dropdown already closed.
  Hide();
  SetValue(index);
}

void Dropdown::Hide() {
  for (Weak<GameObject>* w : {&blocker_, &list_}) {
    if (GameObject* o = w->Get()) {
      o->SetActive(false);
      o->GetScene().Destroy(o);
    }
    w->Reset();
  }
  items_.clear();
}

void Dropdown::Show() {
  // The check for empty options also protects the clamp of visible rows below, whose upper bound
  // must be at least 1.
  if (IsExpanded() || !IsActiveAndEnabled() || !IsInteractable() || options.empty()) return;
  Canvas* own = gameObject().GetComponentInParent<Canvas>();
  if (!own) {
    Log::Warning("Dropdown \"" + gameObject().Name() + "\" is not on a canvas and cannot open");
    return;
  }
  Canvas* root = own->RootCanvas();
  RectTransform& rootRect = root->rectTransform();
  Scene& scene = root->gameObject().GetScene();
  // Taken from the nearest canvas rather than the root, so a dropdown on a raised canvas still
  // opens above that canvas.
  int order = own->RenderOrder();
  // The blocker and the list hang under the root canvas, not under the dropdown, so their
  // listeners must not assume that it is still alive.
  Weak<Dropdown> self(this);

  // A screen-wide catcher behind the list: pressing it closes the list.
  RectTransform* blocker = RectTransform::CreateObject(scene, "Blocker", &rootRect.transform());
  blocker->Stretch();
  auto* blockerCanvas = blocker->gameObject().AddComponent<Canvas>();
  blockerCanvas->overrideSorting = true;
  blockerCanvas->sortingOrder = order + kBlockerOrder;
  // Alpha 0 keeps the blocker invisible while its Image still gives the raycast something to hit.
  blocker->gameObject().AddComponent<Image>()->color = Vec4(0.0f);
  auto* blockerButton = blocker->gameObject().AddComponent<Button>();
  blockerButton->transition = Transition::None;
  blockerButton->onClick.AddListener([self] {
    if (Dropdown* d = self.Get()) d->Hide();
  });
  blocker_ = Weak<GameObject>(&blocker->gameObject());

  // Where the dropdown is, in the root canvas's units.
  auto* mine = gameObject().GetComponent<RectTransform>();
  Rect screen = mine ? mine->ScreenRect() : Rect{};
  Vec2 bottomLeft, topRight;
  // Going through screen pixels converts between the two rects whatever scales and parents lie
  // between them.
  rootRect.ScreenPointToLocalPointInRectangle(screen.min(), bottomLeft);
  rootRect.ScreenPointToLocalPointInRectangle(screen.max(), topRight);
  float width = topRight.x - bottomLeft.x;
  float rowHeight = itemHeight > 0 ? itemHeight : std::max(topRight.y - bottomLeft.y, 1.0f);
  int count = static_cast<int>(options.size());
  int visible = std::clamp(maxVisibleItems, 1, count);
  float listHeight = rowHeight * static_cast<float>(visible);
  Rect area = rootRect.rect();
  // Opens above only if the list overflows below and fits above. With an area from -960 to 960, a
  // dropdown from -500 to -400 and a 600 unit list, below would reach -1100 and above only 200, so
  // it goes above. If neither side fits, it stays below.
  bool above = bottomLeft.y - listHeight < area.yMin && topRight.y + listHeight <= area.yMax();

  RectTransform* list = RectTransform::CreateObject(scene, "Dropdown List", &rootRect.transform());
  list->SetAnchors(Vec2(0.5f), Vec2(0.5f));
  // The pivot is the list corner that touches the dropdown, so the list's height extends away from
  // it.
  list->SetPivot(above ? Vec2(0.0f, 0.0f) : Vec2(0.0f, 1.0f));
  list->SetSizeDelta(Vec2(width, listHeight));
  list->SetAnchoredPosition(above ? Vec2(bottomLeft.x, topRight.y) : bottomLeft);
  auto* listCanvas = list->gameObject().AddComponent<Canvas>();
  listCanvas->overrideSorting = true;
  listCanvas->sortingOrder = order + kListOrder;
  list->gameObject().AddComponent<Image>()->color = listColor;
  list->gameObject().AddComponent<RectMask2D>();
  list_ = Weak<GameObject>(&list->gameObject());

  RectTransform* content = RectTransform::CreateObject(scene, "Content", &list->transform());
  content->SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
  content->SetPivot(Vec2(0.5f, 1.0f));
  // Tall enough for all options, not just the visible ones; the mask on the list cuts off the
  // rest.
  content->SetSizeDelta(Vec2(0.0f, rowHeight * static_cast<float>(count)));
  content->SetAnchoredPosition(Vec2(0.0f));

  float fontSize = itemFontSize > 0 ? itemFontSize : (caption_ ? caption_->fontSize : 32.0f);
  for (int i = 0; i < count; ++i) {
    RectTransform* item = RectTransform::CreateObject(
        scene, "Item " + std::to_string(i) + ": " + options[i].text, &content->transform());
    item->SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
    item->SetPivot(Vec2(0.5f, 1.0f));
    item->SetSizeDelta(Vec2(0.0f, rowHeight));
    // With 80 unit rows, row 2 sits at -160, measured down from the top of the content.
    item->SetAnchoredPosition(Vec2(0.0f, -rowHeight * static_cast<float>(i)));
    auto* background = item->gameObject().AddComponent<Image>();
    background->color = itemColor;
    auto* toggle = item->gameObject().AddComponent<Toggle>();
    toggle->SetTargetGraphic(background);

    RectTransform* mark = RectTransform::CreateObject(scene, "Item Checkmark", &item->transform());
    mark->SetAnchors(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f));
    mark->SetSizeDelta(Vec2(rowHeight * 0.3f));
    mark->SetAnchoredPosition(Vec2(rowHeight * 0.35f, 0.0f));
    auto* markImage = mark->gameObject().AddComponent<Image>();
    markImage->shape = Image::Shape::Circle;
    markImage->color = checkColor;
    // Lets a press on the mark reach the row behind it.
    markImage->raycastTarget = false;
    toggle->SetCheckmark(markImage);
    // Marking the current option must not count as choosing it, hence no notification, and the
    // listener is added only afterwards.
    toggle->SetIsOnWithoutNotify(i == value_);

    RectTransform* labelRect = RectTransform::CreateObject(scene, "Item Label", &item->transform());
    labelRect->Stretch();
    labelRect->SetOffsetMin(Vec2(rowHeight * 0.7f, 0.0f));
    labelRect->SetOffsetMax(Vec2(-rowHeight * 0.2f, 0.0f));
    auto* label = labelRect->gameObject().AddComponent<Text>();
    label->text = options[i].text;
    label->fontSize = fontSize;
    label->color = itemTextColor;
    label->alignment = TextAnchor::MiddleLeft;
    label->wrap = false;

    // The new toggle state is ignored: pressing the checked row switches it off but still closes
    // the list, and SetValue then sees no change.
    toggle->onValueChanged.AddListener([self, i](bool) {
      if (Dropdown* d = self.Get()) d->Choose(i);
    });
    items_.emplace_back(&item->gameObject());
  }

  if (count > visible) {
    auto* scroll = list->gameObject().AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(list);
    // Starts with the current option in view. With 10 options, 6 visible and value 2 this is 1 -
    // 2/4 = 0.5: half of the four hidden rows are scrolled past, which puts row 2 at the top.
    scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(value_) /
                                                     static_cast<float>(count - visible));
  }
}

}  // namespace engine::ui
