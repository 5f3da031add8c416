#pragma once
// A level's look: the colours of its field, road and cells, of its side props
// and castle (stone, roof, banners), and the scene's light. It sits on the root
// of every level object and owns that level's materials; when the level object
// is made it reads the look the level data names ("Look", a LookNames name;
// none is the meadow) and colours the materials, the ground, the camera's
// background and the light with it. The enemies keep their own colours on
// every look, and every look keeps the cells light and the light bright
// enough for the enemies' colours and the colour-blind shapes to read.
#include <array>
#include <string>
#include <vector>

#include "grid/GridGround.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

class GameManager;

class LevelLook : public engine::Component {
 public:
  // The level's materials that a look colours.
  enum class Part { Stone, StoneDark, Roof, Banner, Wood, Leaves, Rock, Flowers, Count };
  static constexpr size_t PART_COUNT = static_cast<size_t>(Part::Count);

  struct Palette {
    const char* name;
    std::array<engine::Vec4, PART_COUNT> parts;
    GridGround::Colors ground;
    engine::Vec4 grass;  // the camera's background, the field between the tufts
    engine::Vec3 lightColor;
    float lightIntensity;
    engine::Vec3 ambient;
    engine::Vec3 lightAngles;  // Euler degrees of the sun's rotation
  };

  // Every look, the meadow first; Named() of an unknown or empty name is the meadow.
  static const std::vector<Palette>& Palettes();
  static const Palette& Named(const std::string& look);

  // This level's material for a part (made on first use, in the meadow's colours).
  const engine::MaterialRef& Material(Part part);

  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GameManager* gameManager);
  // Colours everything with the current level's look.
  void Awake() override;
  // Colours the materials, the level's ground, the camera's background and the light.
  void Apply(const Palette& palette);
  const char* Applied() const { return applied_; }

 private:
  GameManager* gameManager_ = nullptr;
  std::array<engine::MaterialRef, PART_COUNT> materials_;
  const char* applied_ = nullptr;
};
