#pragma once
// The colour-blind shapes: with the settings' switch on, an enemy wears a
// badge on its chest, a shape in its colour on a dark disc (blue circle, green
// triangle, purple diamond, red square, yellow star), turned to face the
// camera, so no rule of the game depends on hue alone. Waiting (grey)
// enemies and the colourless kinds (fire, ice) wear none.
#include <array>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "types/MatColor.h"

class AssetsConfiguration;
class Enemy;
class GameManager;
namespace engine {
class MeshRenderer;
}

class ColorMark : public engine::Component {
 public:
  static constexpr int SHAPE_COUNT = 5;  // Blue..Yellow
  static constexpr float BADGE_SIZE = 0.42f;

  void InjectDependencies(engine::Container& container) override;
  void Awake() override;
  void LateUpdate() override;

  // Shown, and which colour's shape; for tests and tools.
  bool Shown() const;
  MatColor ShownColor() const { return shownColor; }

  // The outline of each colour's shape in a unit square (x, y in -0.5..0.5),
  // corners in order; the circle is a 32-gon.
  static std::vector<engine::Vec2> Outline(MatColor color);

 private:
  void Show(MatColor color);

  Enemy* enemy = nullptr;
  GameManager* gameManager = nullptr;
  AssetsConfiguration* assetsConfig = nullptr;
  engine::GameObject* badge = nullptr;
  std::array<engine::MeshRenderer*, SHAPE_COUNT> shapes{};
  MatColor shownColor = MatColor::None;
};
