#pragma once
// A region of a named texture that an Image draws. The renderer resolves the
// name (a file in the content's textures). An empty name means no texture.
#include <string>

#include "platform/scene/Transform.h"

namespace engine::ui {

struct Sprite {
  std::string texture;
  // u0, v0 (top-left) and u1, v1 (bottom-right), normalized, v = 0 at the
  // texture's top row.
  Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};

  bool Empty() const { return texture.empty(); }
};

}  // namespace engine::ui
