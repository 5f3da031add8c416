#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// A point of a profile in the (radius, height) half-plane, with its normal
// there. Spun around the y axis it becomes a ring of vertices.
struct ProfilePoint {
  float r, y;
  float nr, ny;
};

// Spins each polyline around the y axis. Polylines do not share vertices, so
// their joins stay sharp (the rim of a cylinder). Triangles face the side the
// normals point to when each polyline runs with its normal on the left of the
// direction of travel in the (r, y) plane.
void Lathe(Mesh& mesh, const std::vector<std::vector<ProfilePoint>>& polylines, int segments) {
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
  for (const auto& line : polylines) {
    const uint32_t base = static_cast<uint32_t>(positions.size());
    const int rows = static_cast<int>(line.size());
    for (int i = 0; i < rows; ++i) {
      const ProfilePoint& p = line[i];
      for (int j = 0; j <= segments; ++j) {
        float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
        float c = std::cos(theta), s = std::sin(theta);
        positions.push_back(Vec3(p.r * c, p.y, p.r * s));
        normals.push_back(glm::normalize(Vec3(p.nr * c, p.ny, p.nr * s)));
        uvs.push_back(
            Vec2(static_cast<float>(j) / static_cast<float>(segments),
                 rows > 1 ? 1.0f - static_cast<float>(i) / static_cast<float>(rows - 1) : 0));
      }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int i = 0; i + 1 < rows; ++i) {
      for (int j = 0; j < segments; ++j) {
        uint32_t a = base + i * stride + j, d = a + 1;
        uint32_t b = a + stride, c = b + 1;
        // Skip triangles that collapse on the axis (poles, tips, disc centres).
        if (line[i + 1].r > 0) indices.insert(indices.end(), {a, c, b});
        if (line[i].r > 0) indices.insert(indices.end(), {a, d, c});
      }
    }
  }
  mesh.SetPositions(std::move(positions));
  mesh.SetNormals(std::move(normals));
  mesh.SetUvs(std::move(uvs));
  mesh.SetIndices(std::move(indices));
}

int AtLeast(int value, int minimum) { return std::max(value, minimum); }

}  // namespace

std::shared_ptr<Mesh> Primitives::Cube(Vec3 size) {
  auto mesh = std::make_shared<Mesh>("Cube");
  const Vec3 half = size * 0.5f;
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
  const Vec3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : faces) {
    // u x v = n, so the corners below run counter-clockwise seen from outside.
    Vec3 v = std::abs(n.y) > 0.5f ? Vec3(0, 0, -n.y) : Vec3(0, 1, 0);
    Vec3 u = glm::cross(v, n);
    const uint32_t base = static_cast<uint32_t>(positions.size());
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vec2& k : corners) {
      positions.push_back((n + u * k.x + v * k.y) * half);
      normals.push_back(n);
      uvs.push_back((k + Vec2(1)) * 0.5f);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh->SetPositions(std::move(positions));
  mesh->SetNormals(std::move(normals));
  mesh->SetUvs(std::move(uvs));
  mesh->SetIndices(std::move(indices));
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
  auto mesh = std::make_shared<Mesh>("Sphere");
  segments = AtLeast(segments, 3);
  rings = AtLeast(rings, 2);
  std::vector<ProfilePoint> arc;
  for (int i = 0; i <= rings; ++i) {
    float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
    float s = i == rings ? 0.0f : std::sin(phi), c = std::cos(phi);
    arc.push_back({radius * s, radius * c, s, c});
  }
  Lathe(*mesh, {arc}, segments);
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int capRings) {
  auto mesh = std::make_shared<Mesh>("Capsule");
  segments = AtLeast(segments, 3);
  capRings = AtLeast(capRings, 1);
  const float straight = std::max(0.0f, height * 0.5f - radius);
  std::vector<ProfilePoint> arc;
  // Top cap from the pole down to the equator, then the bottom cap: the
  // cylinder between them is the span from one equator row to the next.
  for (int i = 0; i <= capRings; ++i) {
    float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
    float s = std::sin(phi), c = i == capRings ? 0.0f : std::cos(phi);
    arc.push_back({radius * s, straight + radius * c, s, c});
  }
  for (int i = 0; i <= capRings; ++i) {
    float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
    float s = i == capRings ? 0.0f : std::sin(phi), c = i == 0 ? 0.0f : std::cos(phi);
    arc.push_back({radius * s, -straight + radius * c, s, c});
  }
  Lathe(*mesh, {arc}, segments);
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
  auto mesh = std::make_shared<Mesh>("Cylinder");
  segments = AtLeast(segments, 3);
  const float h = height * 0.5f;
  Lathe(*mesh,
        {{{0, h, 0, 1}, {radius, h, 0, 1}},
         {{radius, h, 1, 0}, {radius, -h, 1, 0}},
         {{radius, -h, 0, -1}, {0, -h, 0, -1}}},
        segments);
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments) {
  auto mesh = std::make_shared<Mesh>("Cone");
  segments = AtLeast(segments, 3);
  const float h = height * 0.5f;
  const float len = std::sqrt(height * height + radius * radius);
  const float nr = height / len, ny = radius / len;
  Lathe(*mesh, {{{0, h, nr, ny}, {radius, -h, nr, ny}}, {{radius, -h, 0, -1}, {0, -h, 0, -1}}},
        segments);
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Plane(Vec2 size, int subdivisions) {
  auto mesh = std::make_shared<Mesh>("Plane");
  const int n = AtLeast(subdivisions, 1);
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      Vec2 t(static_cast<float>(i) / static_cast<float>(n),
             static_cast<float>(j) / static_cast<float>(n));
      positions.push_back(Vec3((t.x - 0.5f) * size.x, 0, (t.y - 0.5f) * size.y));
      normals.push_back(Vec3(0, 1, 0));
      uvs.push_back(t);
    }
  }
  const uint32_t stride = static_cast<uint32_t>(n + 1);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      uint32_t a = i * stride + j, b = a + 1, c = a + stride, d = c + 1;
      indices.insert(indices.end(), {a, b, c, c, b, d});
    }
  }
  mesh->SetPositions(std::move(positions));
  mesh->SetNormals(std::move(normals));
  mesh->SetUvs(std::move(uvs));
  mesh->SetIndices(std::move(indices));
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Quad(Vec2 size) {
  auto mesh = std::make_shared<Mesh>("Quad");
  const Vec2 h = size * 0.5f;
  mesh->SetPositions({{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}});
  mesh->SetNormals(std::vector<Vec3>(4, Vec3(0, 0, -1)));
  mesh->SetUvs({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
  mesh->SetIndices({0, 1, 2, 2, 1, 3});
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Torus(float radius, float tube, int segments, int sides) {
  auto mesh = std::make_shared<Mesh>("Torus");
  segments = AtLeast(segments, 3);
  sides = AtLeast(sides, 3);
  std::vector<ProfilePoint> circle;
  // Round the tube clockwise in (r, y) so its outward normal stays on the left.
  for (int i = 0; i <= sides; ++i) {
    float a = 0.5f * kPi - 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    float c = std::cos(a), s = std::sin(a);
    circle.push_back({radius + tube * c, tube * s, c, s});
  }
  Lathe(*mesh, {circle}, segments);
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Ring(float inner, float outer, int segments) {
  auto mesh = std::make_shared<Mesh>("Ring");
  Lathe(*mesh, {{{std::max(0.0f, inner), 0, 0, 1}, {outer, 0, 0, 1}}}, AtLeast(segments, 3));
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Make(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return Cube();
    case PrimitiveType::Sphere:
      return Sphere();
    case PrimitiveType::Capsule:
      return Capsule();
    case PrimitiveType::Cylinder:
      return Cylinder();
    case PrimitiveType::Cone:
      return Cone();
    case PrimitiveType::Plane:
      return Plane();
    case PrimitiveType::Quad:
      return Quad();
    case PrimitiveType::Torus:
      return Torus();
    case PrimitiveType::Ring:
      return Ring();
  }
  return Cube();
}

namespace {

// Below these heights on the screen (the bounds' diagonal) the shared round
// shapes are drawn from coarser cuts: an edge of a twelve-sided ring 48 pixels
// across, or of an eight-sided one 20 across, strays from the true curve by
// half a pixel at most, which the anti-aliasing hides. A thin stake or a
// tree trunk is mostly drawn from these.
constexpr float kHalfCutBelowPixels = 48.0f;
constexpr float kThirdCutBelowPixels = 20.0f;

void AddCoarserCuts(Mesh& fine, std::shared_ptr<Mesh> half, std::shared_ptr<Mesh> third) {
  half->SetCoarser(third, kThirdCutBelowPixels);
  fine.SetCoarser(half, kHalfCutBelowPixels);
}

}  // namespace

MeshRef Primitives::Shared(PrimitiveType type) {
  static std::map<PrimitiveType, MeshRef> cache;
  auto& slot = cache[type];
  if (slot) return slot;
  std::shared_ptr<Mesh> mesh = Make(type);
  switch (type) {
    case PrimitiveType::Sphere:
      AddCoarserCuts(*mesh, Sphere(0.5f, 12, 8), Sphere(0.5f, 8, 6));
      break;
    case PrimitiveType::Capsule:
      AddCoarserCuts(*mesh, Capsule(0.5f, 2.0f, 8, 3), Capsule(0.5f, 2.0f, 6, 2));
      break;
    case PrimitiveType::Cylinder:
      AddCoarserCuts(*mesh, Cylinder(0.5f, 1.0f, 12), Cylinder(0.5f, 1.0f, 8));
      break;
    case PrimitiveType::Cone:
      AddCoarserCuts(*mesh, Cone(0.5f, 1.0f, 12), Cone(0.5f, 1.0f, 8));
      break;
    case PrimitiveType::Torus:
      AddCoarserCuts(*mesh, Torus(0.4f, 0.1f, 16, 8), Torus(0.4f, 0.1f, 12, 6));
      break;
    default:
      break;
  }
  slot = mesh;
  return slot;
}

const char* Primitives::Name(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return "Cube";
    case PrimitiveType::Sphere:
      return "Sphere";
    case PrimitiveType::Capsule:
      return "Capsule";
    case PrimitiveType::Cylinder:
      return "Cylinder";
    case PrimitiveType::Cone:
      return "Cone";
    case PrimitiveType::Plane:
      return "Plane";
    case PrimitiveType::Quad:
      return "Quad";
    case PrimitiveType::Torus:
      return "Torus";
    case PrimitiveType::Ring:
      return "Ring";
  }
  return "?";
}

}  // namespace engine
