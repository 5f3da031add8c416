#pragma once
// Base of everything a canvas draws (Image, Text). A graphic draws in its
// RectTransform's rect (one is added to the object if it has none), in its
// colour times its tint, with the opacity of the canvas groups above it.
// raycastTarget decides whether it catches the pointer (an invisible graphic
// still does: that is how transparent click catchers work).
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/DrawList.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Vec4 color{1.0f};
  bool raycastTarget = true;
  // Multiplies color when drawn. Controls own it: a button's colour tint, a
  // toggle's check mark. Leave it to them.
  Vec4 tint{1.0f};

  RectTransform& rectTransform() const;
  // The canvas this graphic belongs to (nearest above it), or nullptr.
  Canvas* canvas() const;

  struct DrawState {
    float alpha = 1;  // canvas groups' opacity
    bool clipped = false;
    Rect clip;  // screen pixels
  };
  // Appends this graphic's quads.
  virtual void Populate(DrawList& list, const DrawState& state) = 0;
  // Whether a screen point is on this graphic: inside its rect.
  virtual bool ContainsScreenPoint(Vec2 screenPoint) const;

  void Awake() override;

 protected:
  Vec4 DrawColor(Vec4 base, const DrawState& state) const {
    Vec4 c = base * tint;
    c.a *= state.alpha;
    return c;
  }
  // Pixels per unit of this element (its world scale; overlay world units are pixels).
  float PixelScale() const;
  static void Push(DrawList& list, const DrawState& state, DrawList::Quad quad) {
    quad.clipped = state.clipped;
    quad.clip = state.clip;
    list.quads.push_back(quad);
  }

 private:
  mutable Weak<RectTransform> rect_;
};

}  // namespace engine::ui
