// Generated meshes: consistent data, outward faces, closed solids of the
// expected size, and compound meshes built with Append.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Primitives.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

// Signed volume by the divergence theorem: positive only when the faces of a
// closed mesh turn outwards, and off when a cap is missing.
float SignedVolume(const Mesh& m) {
  float v = 0;
  const auto& p = m.Positions();
  const auto& idx = m.Indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3)
    v += glm::dot(p[idx[i]], glm::cross(p[idx[i + 1]], p[idx[i + 2]])) / 6.0f;
  return v;
}

// Total area of the triangles, each counted towards `facing`.
float FacingArea(const Mesh& m, Vec3 facing) {
  float a = 0;
  const auto& p = m.Positions();
  const auto& idx = m.Indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3)
    a += 0.5f * glm::dot(glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]), facing);
  return a;
}

// Every triangle with area winds the way its vertex normals point.
void ExpectFacesFollowNormals(const Mesh& m, const char* name) {
  const auto& p = m.Positions();
  const auto& n = m.Normals();
  const auto& idx = m.Indices();
  int wrong = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vec3 face = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
    if (glm::length(face) < 1e-7f) continue;
    for (int k = 0; k < 3; ++k)
      if (glm::dot(face, n[idx[i + k]]) <= 0) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << name << ": vertices whose normal opposes their triangle's winding";
}

struct SolidCase {
  PrimitiveType type;
  float volume;  // of the ideal shape
  Vec3 boundsMax;
};

TEST(PrimitivesTest, ClosedSolidsFaceOutwardWithTheirVolumeAndBounds) {
  const SolidCase cases[] = {
      {PrimitiveType::Cube, 1.0f, {0.5f, 0.5f, 0.5f}},
      {PrimitiveType::Sphere, 4.0f / 3 * kPi * 0.125f, {0.5f, 0.5f, 0.5f}},
      {PrimitiveType::Capsule, kPi * 0.25f * 1.0f + 4.0f / 3 * kPi * 0.125f, {0.5f, 1.0f, 0.5f}},
      {PrimitiveType::Cylinder, kPi * 0.25f, {0.5f, 0.5f, 0.5f}},
      {PrimitiveType::Cone, kPi * 0.25f / 3, {0.5f, 0.5f, 0.5f}},
      {PrimitiveType::Torus, 2 * kPi * kPi * 0.4f * 0.01f, {0.5f, 0.1f, 0.5f}},
  };
  for (const auto& c : cases) {
    const char* name = Primitives::Name(c.type);
    auto mesh = Primitives::Make(c.type);
    EXPECT_EQ(mesh->Validate(), "") << name;
    for (const Vec3& n : mesh->Normals()) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
    ExpectFacesFollowNormals(*mesh, name);
    // Tessellation loses a little volume; an inside-out or open mesh is far off.
    EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * 0.06f) << name;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(mesh->BoundsMax()[axis], c.boundsMax[axis], 1e-4f) << name << " axis " << axis;
      EXPECT_NEAR(mesh->BoundsMin()[axis], -c.boundsMax[axis], 1e-4f) << name << " axis " << axis;
    }
  }
}

TEST(PrimitivesTest, FlatShapesFaceTheirSideWithTheirArea) {
  struct FlatCase {
    PrimitiveType type;
    Vec3 facing;
    float area;
  };
  const FlatCase cases[] = {
      {PrimitiveType::Plane, {0, 1, 0}, 1.0f},
      {PrimitiveType::Quad, {0, 0, -1}, 1.0f},
      {PrimitiveType::Ring, {0, 1, 0}, kPi * (0.25f - 0.16f)},
  };
  for (const auto& c : cases) {
    const char* name = Primitives::Name(c.type);
    auto mesh = Primitives::Make(c.type);
    EXPECT_EQ(mesh->Validate(), "") << name;
    for (const Vec3& n : mesh->Normals()) EXPECT_NEAR(glm::dot(n, c.facing), 1.0f, 1e-5f) << name;
    ExpectFacesFollowNormals(*mesh, name);
    EXPECT_NEAR(FacingArea(*mesh, c.facing), c.area, c.area * 0.02f) << name;
  }
  // Sizes and subdivisions scale the plane, not its facing.
  auto ground = Primitives::Plane(Vec2(6, 4), 3);
  EXPECT_EQ(ground->VertexCount(), 16u);
  EXPECT_NEAR(FacingArea(*ground, Vec3(0, 1, 0)), 24.0f, 1e-3f);
}

TEST(PrimitivesTest, SharedMeshesAreOnePerType) {
  EXPECT_EQ(Primitives::Shared(PrimitiveType::Capsule), Primitives::Shared(PrimitiveType::Capsule));
  EXPECT_NE(Primitives::Shared(PrimitiveType::Capsule), Primitives::Shared(PrimitiveType::Sphere));
}

TEST(MeshTest, AppendBuildsACompoundThatStaysOutward) {
  // An arrow: a shaft and a head, and a mirrored copy of the head, as when a
  // helmet's left horn mirrors the right one.
  Mesh arrow("Arrow");
  arrow.Append(*Primitives::Cylinder(0.05f, 1.0f, 8));
  auto head = Primitives::Cone(0.1f, 0.3f, 8);
  head->Fill(Vec4(1, 0, 0, 1));
  arrow.Append(*head, glm::translate(glm::mat4(1), Vec3(0, 0.65f, 0)));
  arrow.Append(*head, glm::scale(glm::translate(glm::mat4(1), Vec3(0, -0.65f, 0)), Vec3(1, -1, 1)));

  EXPECT_EQ(arrow.Validate(), "");
  ExpectFacesFollowNormals(arrow, "arrow");
  const float shaft = kPi * 0.05f * 0.05f, cone = kPi * 0.01f * 0.3f / 3;
  EXPECT_NEAR(SignedVolume(arrow), shaft + 2 * cone, (shaft + 2 * cone) * 0.1f);
  EXPECT_NEAR(arrow.BoundsMax().y, 0.8f, 1e-5f);
  EXPECT_NEAR(arrow.BoundsMin().y, -0.8f, 1e-5f);
  // The shaft had no colours: it reads white, the heads keep red.
  ASSERT_EQ(arrow.Colors().size(), arrow.VertexCount());
  EXPECT_EQ(arrow.Colors().front(), Vec4(1.0f));
  EXPECT_EQ(arrow.Colors().back(), Vec4(1, 0, 0, 1));
}

TEST(MeshTest, ChangesBumpTheVersionAndBadDataIsNamed) {
  Mesh m("Plank");
  const uint64_t v0 = m.Version();
  m.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_GT(m.Version(), v0);
  m.SetIndices({0, 1, 2});
  EXPECT_NE(m.Validate(), "") << "no normals yet";
  m.RecalculateNormals();
  EXPECT_EQ(m.Validate(), "");
  EXPECT_NEAR(m.Normals()[0].z, 1.0f, 1e-6f);

  m.SetIndices({0, 1, 7});
  const std::string error = m.Validate();
  EXPECT_NE(error.find("Plank"), std::string::npos) << error;
  EXPECT_NE(error.find("index 7"), std::string::npos) << error;
  m.SetIndices({0, 1});
  EXPECT_NE(m.Validate().find("whole number of triangles"), std::string::npos);
}

}  // namespace
