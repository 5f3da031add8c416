#include "app/templates/ScreenParts.h"

#include "app/templates/ScreenTemplates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"

namespace screenparts {

// The palette of the interface.
const Vec4 kInk(0.10f, 0.11f, 0.20f, 1.0f);
const Vec4 kPill(0.11f, 0.13f, 0.24f, 0.82f);
const Vec4 kPillRim(1.0f, 1.0f, 1.0f, 0.22f);
const Vec4 kWhite(1.0f);
const Vec4 kCream(1.0f, 0.97f, 0.90f, 1.0f);
const Vec4 kGold(1.0f, 0.80f, 0.20f, 1.0f);
const Vec4 kGoldDark(0.78f, 0.48f, 0.05f, 1.0f);
const Vec4 kEnemyRed(0.90f, 0.27f, 0.25f, 1.0f);
const Vec4 kHealth(0.36f, 0.84f, 0.33f, 1.0f);
const Vec4 kShadow(0.0f, 0.0f, 0.0f, 0.35f);

RectTransform* Rect(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                    Vec2 size, Vec2 pivot) {
  RectTransform* rt = RectTransform::CreateObject(parent.GetScene(), name, &parent.transform());
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

RectTransform* Stretched(GameObject& parent, const std::string& name) {
  RectTransform* rt = RectTransform::CreateObject(parent.GetScene(), name, &parent.transform());
  rt->Stretch();
  return rt;
}

// Decoration only: the HUD never catches a tap meant for the battlefield.
Image* Paint(RectTransform& rt, Vec4 color, Image::Shape shape, float radius, bool catchesPointer) {
  Image* image = rt.gameObject().AddComponent<Image>();
  image->color = color;
  image->shape = shape;
  image->cornerRadius = radius;
  image->raycastTarget = catchesPointer;
  return image;
}

// A ring of `width` inside the image's edge, over its fill.
Image* Outline(Image& image, float width, Vec4 color) {
  image.outlineWidth = width;
  image.outlineColor = color;
  return &image;
}

Text* Label(GameObject& parent, const std::string& name, const std::string& text, float size,
            Vec4 color, TextAnchor alignment, bool bold) {
  RectTransform* rt = Stretched(parent, name);
  Text* label = rt->gameObject().AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  label->bold = bold;
  label->wrap = false;
  return label;
}

Text* Shadowed(Text* label, float outline, Vec4 outlineColor) {
  label->shadowOffset = Vec2(0.0f, -5.0f);
  label->shadowColor = kShadow;
  label->outlineWidth = outline;
  label->outlineColor = outlineColor;
  return label;
}

// A soft drop shadow under a rounded panel.
void DropShadow(GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size, float radius,
                Vec2 pivot) {
  RectTransform* shadow = Rect(parent, "Shadow", anchor, position + Vec2(0.0f, -8.0f), size, pivot);
  Paint(*shadow, kShadow, Image::Shape::RoundedRectangle, radius);
}

// The root of a screen: its canvas (scaled from the reference width), its
// own canvas group and the GUIScreen.
GUIScreen* ScreenRoot(GameObject& root, GUIScreenType type, int sortOrder) {
  root.AddComponent<RectTransform>();
  auto* canvas = root.AddComponent<engine::ui::Canvas>();
  canvas->sortingOrder = sortOrder;
  auto* scaler = root.AddComponent<engine::ui::CanvasScaler>();
  scaler->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // Scaled by the screen's shorter side: a portrait screen lays the canvas
  // out 1080 wide as before, a landscape one 1080 high, so the interface
  // keeps its size against the battlefield in any window shape.
  scaler->referenceResolution =
      Vec2(ScreenTemplates::REFERENCE_WIDTH, ScreenTemplates::REFERENCE_WIDTH);
  scaler->screenMatchMode = engine::ui::CanvasScaler::ScreenMatchMode::Expand;
  root.AddComponent<engine::ui::CanvasGroup>();
  auto* screen = root.AddComponent<GUIScreen>();
  screen->GUIScreenType = type;
  screen->SortOrder = sortOrder;
  return screen;
}

}  // namespace screenparts
