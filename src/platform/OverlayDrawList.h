#pragma once
// The 2D layer drawn over the 3D scene: what the UI toolkit hands the
// renderer each frame. Sources (canvases) are called in ascending order and
// add quads in window points, origin bottom-left. A quad is a solid colour or
// samples a texture; text is glyph quads that sample the font atlas, a
// one-channel coverage bitmap the toolkit makes on the CPU. The renderer
// uploads a texture again whenever its version changes. Works headless.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Transform.h"

namespace engine {

class Engine;

class OverlayDrawList {
 public:
  struct Texture {
    int width = 0, height = 0;
    int channels = 1;             // 1: coverage (font atlas), 4: RGBA
    std::vector<uint8_t> pixels;  // rows top to bottom
    uint64_t version = 1;         // bump after changing the pixels
  };
  using TextureRef = std::shared_ptr<const Texture>;

  struct Quad {
    Vec2 min, max;                       // window points
    Vec2 uvMin{0, 0}, uvMax{1, 1};       // 0,0 is the texture's top-left
    Vec4 color{1, 1, 1, 1};              // multiplies the texture
    TextureRef texture;                  // none: solid colour
    Vec4 clip{0, 0, -1, -1};             // x, y, width, height; negative: no clip
  };

  explicit OverlayDrawList(Engine&) {}
  OverlayDrawList() = default;

  using Source = std::function<void(OverlayDrawList&)>;
  // A canvas draws in `order` (lower first); returns an id to remove it by.
  int AddSource(int order, Source source);
  void RemoveSource(int id);

  // Clears the list, then lets every source add its quads.
  void Build();
  void Clear() { quads_.clear(); }

  void AddQuad(Vec2 min, Vec2 max, Vec4 color) { quads_.push_back(Quad{min, max, {0, 0}, {1, 1}, color, nullptr, {0, 0, -1, -1}}); }
  void AddQuad(Quad quad) { quads_.push_back(std::move(quad)); }
  const std::vector<Quad>& Quads() const { return quads_; }

 private:
  std::map<std::pair<int, int>, Source> sources_;  // (order, id)
  int nextId_ = 1;
  std::vector<Quad> quads_;
};

}  // namespace engine
