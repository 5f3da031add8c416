/*
 * Gives an enemy a flat badge made of a rim, a disc and one hidden shape per colour. Awake builds
 * these objects once; after that LateUpdate decides which shape applies, Show switches objects
 * only on a change, and the badge is turned to the view. The meshes are static and shared between
 * enemies, while each badge has its own shape materials. The number of a MatColor indexes the
 * shapes, their meshes and BodyMaterials alike, so the three must keep the same order.
 */
#include "enemies/ColorMark.h"

#include <cmath>

#include "core/AssetsConfiguration.h"
#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "platform/core/Container.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace {

constexpr float kPi = 3.14159265f;
// On the chest, a little in front of the body.
const engine::Vec3 kChest(0, 0.86f, 0.16f + Enemy::FIGURE_FORWARD);
const engine::Vec4 kDisc(0.10f, 0.11f, 0.20f, 1.0f);
const engine::Vec4 kRim(1.0f, 1.0f, 1.0f, 1.0f);

// Corners run counter-clockwise from the angle `turn`, in radians. Four corners with turn kPi / 4
// and radius 0.40 land at (±0.28, ±0.28), a level square; with kPi / 2 the first corner points up
// and the square becomes a diamond.
std::vector<engine::Vec2> Polygon(int corners, float radius, float turn) {
  std::vector<engine::Vec2> out;
  for (int i = 0; i < corners; ++i) {
    const float a = turn + 2 * kPi * static_cast<float>(i) / static_cast<float>(corners);
    out.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return out;
}

// A flat fan around the centre, facing +z; both windings, so it shows from
// either side whatever the renderer takes for a front face.
engine::MeshRef Flat(const std::vector<engine::Vec2>& outline, float z) {
  // Vertex 0 is the origin and every triangle starts there, so an outline must go round the origin
  // with each edge in plain view of it. The star meets this although it is not convex.
  auto mesh = std::make_shared<engine::Mesh>("ColorMark");
  std::vector<engine::Vec3> positions{engine::Vec3(0, 0, z)};
  for (const engine::Vec2& p : outline) positions.emplace_back(p.x, p.y, z);
  std::vector<uint32_t> indices;
  const auto n = static_cast<uint32_t>(outline.size());
  for (uint32_t i = 0; i < n; ++i) {
    // The modulo closes the fan: with 3 corners, i = 2 joins vertex 3 back to vertex 1.
    const uint32_t a = 1 + i, b = 1 + (i + 1) % n;
    indices.insert(indices.end(), {0, a, b, 0, b, a});
  }
  mesh->SetPositions(positions);
  mesh->SetNormals(std::vector<engine::Vec3>(positions.size(), engine::Vec3(0, 0, 1)));
  mesh->SetIndices(indices);
  return mesh;
}

// The meshes are built on the first call. The colour indexes the array unchecked, so it must be
// one of the SHAPE_COUNT colours.
const engine::MeshRef& ShapeMesh(MatColor color) {
  static const std::array<engine::MeshRef, ColorMark::SHAPE_COUNT> meshes = [] {
    std::array<engine::MeshRef, ColorMark::SHAPE_COUNT> m;
    for (int c = 0; c < ColorMark::SHAPE_COUNT; ++c)
      m[static_cast<size_t>(c)] = Flat(ColorMark::Outline(static_cast<MatColor>(c)), 0.02f);
    return m;
  }();
  return meshes[static_cast<size_t>(color)];
}

}  // namespace

std::vector<engine::Vec2> ColorMark::Outline(MatColor color) {
  switch (color) {
    case MatColor::Blue:
      return Polygon(32, 0.34f, 0);
    case MatColor::Green:  // pointing up, its centre lowered to sit in the disc
    {
      std::vector<engine::Vec2> t = Polygon(3, 0.40f, kPi / 2);
      // The tip moves from 0.40 to 0.35 and the base from -0.20 to -0.25.
      for (engine::Vec2& p : t) p.y -= 0.05f;
      return t;
    }
    case MatColor::Purple:
      return Polygon(4, 0.38f, kPi / 2);
    case MatColor::Red:
      return Polygon(4, 0.40f, kPi / 4);
    case MatColor::Yellow: {
      std::vector<engine::Vec2> star;
      for (int i = 0; i < 10; ++i) {
        // Even points are tips and odd ones the notches between them, 36 degrees apart from the
        // top: i = 0 is a tip at 90 degrees, i = 1 a notch at 126.
        const float r = i % 2 ? 0.17f : 0.40f;
        const float a = kPi / 2 + kPi * static_cast<float>(i) / 5;
        star.emplace_back(r * std::cos(a), r * std::sin(a));
      }
      return star;
    }
    case MatColor::None:
      break;
  }
  return {};
}

// Both are optional: without a GameManager the badge stays hidden, and without the assets the
// shapes are white. Awake reads the tints, so injection has to come first.
void ColorMark::InjectDependencies(engine::Container& c) {
  if (c.Has<GameManager>()) gameManager = c.Resolve<GameManager>();
  if (c.Has<AssetsConfiguration>()) assetsConfig = c.Resolve<AssetsConfiguration>();
}

void ColorMark::Awake() {
  enemy = GetComponent<Enemy>();
  engine::Scene& scene = gameObject().GetScene();
  badge = scene.CreateObject("ColorMark", &transform());
  badge->transform().SetLocalPosition(kChest);
  badge->transform().SetLocalScale(engine::Vec3(BADGE_SIZE));
  static const engine::MaterialRef rim =
      std::make_shared<engine::Material>("MarkRim", kRim, "unlit");
  static const engine::MaterialRef disc =
      std::make_shared<engine::Material>("MarkDisc", kDisc, "unlit");
  // Layers are stacked along z, rim at 0, disc at 0.01 and shapes at 0.02, so they do not fight
  // for the same depth. The rim shows as a ring 0.5 - 0.44 = 0.06 wide before the badge is scaled.
  static const engine::MeshRef rimMesh = Flat(Polygon(32, 0.5f, 0), 0);
  static const engine::MeshRef discMesh = Flat(Polygon(32, 0.44f, 0), 0.01f);
  scene.CreateObject("Rim", &badge->transform())->AddComponent<engine::MeshRenderer>(rimMesh, rim);
  scene.CreateObject("Disc", &badge->transform())
      ->AddComponent<engine::MeshRenderer>(discMesh, disc);
  for (int c = 0; c < SHAPE_COUNT; ++c) {
    const auto color = static_cast<MatColor>(c);
    engine::Vec4 tint(1);
    if (assetsConfig && static_cast<size_t>(c) < assetsConfig->BodyMaterials.size())
      if (const engine::MaterialRef& body = assetsConfig->BodyMaterials[static_cast<size_t>(c)])
        tint = body->Color();
    engine::GameObject* shape = scene.CreateObject(MatColorName(color), &badge->transform());
    shapes[static_cast<size_t>(c)] = shape->AddComponent<engine::MeshRenderer>(
        ShapeMesh(color), std::make_shared<engine::Material>("Mark", tint, "unlit"));
    shape->SetActive(false);
  }
  // Starting hidden agrees with shownColor being None, which the early return in Show relies on.
  badge->SetActive(false);
}

bool ColorMark::Shown() const { return badge && badge->ActiveSelf(); }

void ColorMark::Show(MatColor color) {
  // LateUpdate calls this each frame, so an unchanged colour must cost nothing. shownColor may
  // only change together with the objects below.
  if (color == shownColor) return;
  for (int c = 0; c < SHAPE_COUNT; ++c)
    shapes[static_cast<size_t>(c)]->gameObject().SetActive(static_cast<int>(color) == c);
  badge->SetActive(color != MatColor::None);
  shownColor = color;
}

void ColorMark::LateUpdate() {
  if (!badge || !enemy) return;
  // Read afresh each frame, so the setting and changes of colour or type show without any
  // notification.
  const bool on = gameManager && gameManager->Progress.colorBlindShapes;
  const bool coloured = enemy->Color != MatColor::None && !enemy->IsGray() &&
                        enemy->Type != EnemyType::Fire && enemy->Type != EnemyType::Ice;
  Show(on && coloured ? enemy->Color : MatColor::None);
  if (shownColor == MatColor::None) return;
  // Face the camera, upright on screen, however the enemy is turned.
  if (engine::Camera* camera = engine::Camera::Main()) {
    const engine::Transform& view = camera->transform();
    // The meshes face +z, so +z is pointed against the camera's forward direction. This sets the
    // world rotation, and it is repeated each frame because the badge is a child of the enemy and
    // turns with it.
    badge->transform().SetRotation(engine::LookRotation(-view.Forward(), view.Up()));
  }
}
