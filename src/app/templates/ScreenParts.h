#pragma once
// The pieces every screen template is built from: the palette, rectangles,
// painted images, labels, shadows and the screen's root.
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "types/GUIScreenType.h"
#include "ui/GUIScreen.h"

namespace screenparts {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

// The palette of the interface.
extern const Vec4 kInk, kPill, kPillRim, kWhite, kCream, kGold, kGoldDark, kEnemyRed, kHealth,
    kShadow;

RectTransform* Rect(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                    Vec2 size, Vec2 pivot = Vec2(0.5f));
RectTransform* Stretched(GameObject& parent, const std::string& name);
// Decoration only unless `catchesPointer`: the HUD never catches a tap meant
// for the battlefield.
Image* Paint(RectTransform& rt, Vec4 color, Image::Shape shape = Image::Shape::RoundedRectangle,
             float radius = 0, bool catchesPointer = false);
// A ring of `width` inside the image's edge, over its fill.
Image* Outline(Image& image, float width, Vec4 color);
Text* Label(GameObject& parent, const std::string& name, const std::string& text, float size,
            Vec4 color, TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = true);
Text* Shadowed(Text* label, float outline = 0, Vec4 outlineColor = kInk);
// A soft drop shadow under a rounded panel.
void DropShadow(GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size, float radius,
                Vec2 pivot = Vec2(0.5f));
// The root of a screen: its canvas (scaled from the reference size), its own
// canvas group and the GUIScreen.
GUIScreen* ScreenRoot(GameObject& root, GUIScreenType type, int sortOrder);

}  // namespace screenparts
