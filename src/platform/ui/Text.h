#pragma once
// A text label: a UTF-8 string in a font (DejaVu Sans unless told
// otherwise), size, colour and alignment, wrapped at the rect's width unless
// wrap is off, with an optional outline and drop shadow. Text that does not
// fit runs over the rect (no automatic resizing). Labels let the pointer
// through unless raycastTarget is set.
#include <string>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextLayout.h"

namespace engine::ui {

class Text : public Graphic {
 public:
  std::string text;
  std::string font = FontLibrary::DEFAULT_FONT;
  float fontSize = 32;  // em size in the element's units
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
  float outlineWidth = 0;  // 0: none
  Vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  Vec2 shadowOffset{0.0f};  // zero: no shadow
  Vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};

  Text() { raycastTarget = false; }

  // The layout in the current rect (cached until something changes).
  const TextLayout& Layout() const;
  // Width of the longest line without wrapping, and the height of the
  // text wrapped at the current width.
  float PreferredWidth() const;
  float PreferredHeight() const;
  const Font& GetFont() const;
  // A point in the element's local space (relative to its pivot) for a
  // layout point (relative to the rect's top-left).
  Vec2 LayoutToLocal(Vec2 layoutPoint) const;

  void Populate(DrawList& list, const DrawState& state) override;

 private:
  TextLayout::Settings CurrentSettings() const;
  mutable TextLayout cached_;
  mutable bool hasCache_ = false;
  mutable std::string cachedText_;
  mutable const Font* cachedFont_ = nullptr;
  mutable TextLayout::Settings cachedSettings_;
};

}  // namespace engine::ui
