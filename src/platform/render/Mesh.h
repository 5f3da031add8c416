#pragma once
// Triangle geometry kept on the CPU: positions, normals, optional vertex
// colours and texture coordinates, and indices (counter-clockwise triangles
// are front faces). Every change bumps the version so a GPU copy knows when to
// re-upload. Works without a window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Transform.h"

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<Vec3>& Positions() const { return positions_; }
  const std::vector<Vec3>& Normals() const { return normals_; }
  // Empty, or one per vertex (multiplied with the material colour).
  const std::vector<Vec4>& Colors() const { return colors_; }
  // Empty, or one per vertex.
  const std::vector<Vec2>& Uvs() const { return uvs_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }

  void SetPositions(std::vector<Vec3> positions);
  void SetNormals(std::vector<Vec3> normals);
  void SetColors(std::vector<Vec4> colors);
  void SetUvs(std::vector<Vec2> uvs);
  void SetIndices(std::vector<uint32_t> indices);
  // Smooth normals from the triangles (area-weighted).
  void RecalculateNormals();
  // Paints every vertex one colour (a two-tone model keeps one material).
  void Fill(Vec4 color);
  // Adds another mesh moved by `transform`; normals follow the rotation and
  // scale. Missing colours read as white, missing texture coordinates as zero.
  void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));

  size_t VertexCount() const { return positions_.size(); }
  size_t TriangleCount() const { return indices_.size() / 3; }
  uint64_t Version() const { return version_; }
  // Axis-aligned bounds of the positions in model space (zero when empty).
  Vec3 BoundsMin() const { return boundsMin_; }
  Vec3 BoundsMax() const { return boundsMax_; }

  // Level of detail: a coarser cut of the same shape, drawn instead wherever
  // an instance of this mesh stands less than `belowPixels` tall on the screen
  // (far away, or tiny). It may have a coarser one of its own.
  void SetCoarser(std::shared_ptr<const Mesh> coarser, float belowPixels);
  const std::shared_ptr<const Mesh>& Coarser() const { return coarser_; }
  float CoarserBelowPixels() const { return coarserBelowPixels_; }

  // Empty when the data is consistent; otherwise what is wrong (lengths that
  // do not match, an index out of range, a partial triangle).
  std::string Validate() const;

 private:
  void Changed();
  std::string name_;
  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec4> colors_;
  std::vector<Vec2> uvs_;
  std::vector<uint32_t> indices_;
  Vec3 boundsMin_{0.0f};
  Vec3 boundsMax_{0.0f};
  uint64_t version_ = 1;
  std::shared_ptr<const Mesh> coarser_;
  float coarserBelowPixels_ = 0;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace engine
