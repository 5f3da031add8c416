#pragma once
// What the UI looks like this frame, for a renderer: an ordered list of
// quads, drawn first to last with "over" blending (later quads on top).
//
// - rect: screen pixels, origin at the bottom-left of the screen.
// - color: straight (not premultiplied) RGBA; its alpha already includes the
//   canvas groups' opacity and any tint of the control.
// - shape: Rectangle fills the rect; RoundedRectangle rounds its corners by
//   cornerRadius pixels (clamped to half the shorter side); Circle is the
//   ellipse inscribed in the rect. With outlineWidth > 0 only a ring of that
//   many pixels inside the shape's edge is drawn. Edges are anti-aliased
//   over about one pixel.
// - texture: NO_TEXTURE draws the colour; FONT_ATLAS samples the font atlas
//   (one channel: coverage, multiplied into the colour's alpha); an index
//   >= 0 names textures[index], whose RGBA is multiplied by the colour.
// - uv: u0, v0 for the rect's top-left corner and u1, v1 for its
//   bottom-right, normalized, with v = 0 at the texture's first (top) row.
// - clipped / clip: when set, only the part of the quad inside clip (screen
//   pixels) is drawn (scroll views and masks).
//
// Text is drawn as glyph quads; each label also gets a TextRun naming its
// string and the range of quads it produced (tests and bots read these).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Rect.h"

namespace engine::ui {

class FontAtlas;

struct DrawList {
  enum class Shape : uint8_t { Rectangle, RoundedRectangle, Circle };
  static constexpr int NO_TEXTURE = -1;
  static constexpr int FONT_ATLAS = -2;

  struct Quad {
    Rect rect;
    Vec4 color{1.0f};
    Shape shape = Shape::Rectangle;
    float cornerRadius = 0;
    float outlineWidth = 0;
    int texture = NO_TEXTURE;
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    bool clipped = false;
    Rect clip;
  };
  struct TextRun {
    std::string text;
    Rect rect;  // the label's screen rect
    Vec4 color{1.0f};
    float pixelSize = 0;  // em size on screen
    size_t firstQuad = 0;
    size_t quadCount = 0;  // shadow and outline copies included
  };

  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<Quad> quads;
  std::vector<TextRun> texts;
  std::vector<std::string> textures;  // names, for texture indices
  const FontAtlas* atlas = nullptr;

  // The index for a texture name, adding it on first use.
  int TextureIndex(const std::string& name) {
    for (size_t i = 0; i < textures.size(); ++i)
      if (textures[i] == name) return static_cast<int>(i);
    textures.push_back(name);
    return static_cast<int>(textures.size() - 1);
  }
  void Clear() {
    quads.clear();
    texts.clear();
    textures.clear();
  }
};

}  // namespace engine::ui
