/*
 * Stores vertex arrays and indices, and keeps the bounds and version in step with them. The
 * setters replace one array at a time without comparing lengths, so a mesh may be inconsistent
 * while it is being built; Validate checks the finished result. RecalculateNormals and Fill work
 * from the current positions, so set those first, and the indices too before recalculating
 * normals.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::Changed() { ++version_; }

void Mesh::SetCoarser(std::shared_ptr<const Mesh> coarser, float belowPixels) {
  // A mesh that owned itself would never be freed, and following its chain of coarser cuts would
  // never end. Only this direct link is caught, not a loop through another mesh.
  coarser_ = coarser.get() == this ? nullptr : std::move(coarser);
  coarserBelowPixels_ = belowPixels;
}

void Mesh::SetPositions(std::vector<Vec3> positions) {
  positions_ = std::move(positions);
  if (positions_.empty()) {
    boundsMin_ = boundsMax_ = Vec3(0.0f);
  } else {
    // Starting from a real point keeps the origin out of the box: x values 5 and 7 give 5..7, not
    // 0..7.
    boundsMin_ = boundsMax_ = positions_[0];
    for (const Vec3& p : positions_) {
      boundsMin_ = glm::min(boundsMin_, p);
      boundsMax_ = glm::max(boundsMax_, p);
    }
  }
  Changed();
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
  normals_ = std::move(normals);
  Changed();
}

void Mesh::SetColors(std::vector<Vec4> colors) {
  colors_ = std::move(colors);
  Changed();
}

void Mesh::SetUvs(std::vector<Vec2> uvs) {
  uvs_ = std::move(uvs);
  Changed();
}

void Mesh::SetIndices(std::vector<uint32_t> indices) {
  indices_ = std::move(indices);
  Changed();
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> normals(positions_.size(), Vec3(0.0f));
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    // A triangle that names a missing vertex adds nothing, and the loop condition likewise leaves
    // out a partial triangle at the end.
    if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) continue;
    // The cross product's length is twice the area: larger faces weigh more.
    Vec3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    float len = glm::length(n);
    // A vertex with no triangle, or only zero-area ones, has a zero sum; it points up rather than
    // being divided by zero.
    n = len > 0 ? n / len : Vec3(0, 1, 0);
  }
  SetNormals(std::move(normals));
}

void Mesh::Fill(Vec4 color) { SetColors(std::vector<Vec4>(positions_.size(), color)); }

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
  const size_t base = positions_.size();
  const size_t added = other.positions_.size();
  // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x by 2 turns
  // the slope (1,-1,0) into (2,-1,0) and its normal (1,1,0) into (0.5,1,0), whose dot product is
  // still 0.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool wantColors = !colors_.empty() || !other.colors_.empty();
  const bool wantUvs = !uvs_.empty() || !other.uvs_.empty();
  // Existing vertices are padded to the old count before anything is added, so the first appended
  // entry lands at index base in each array in use.
  if (wantColors) colors_.resize(base, Vec4(1.0f));
  if (wantUvs) uvs_.resize(base, Vec2(0.0f));
  normals_.resize(base, Vec3(0, 1, 0));

  std::vector<Vec3> positions = positions_;
  positions.reserve(base + added);
  for (size_t i = 0; i < added; ++i) {
    positions.push_back(Vec3(transform * Vec4(other.positions_[i], 1.0f)));
    Vec3 n = i < other.normals_.size() ? normalMatrix * other.normals_[i] : Vec3(0, 1, 0);
    float len = glm::length(n);
    normals_.push_back(len > 0 ? n / len : Vec3(0, 1, 0));
    if (wantColors) colors_.push_back(i < other.colors_.size() ? other.colors_[i] : Vec4(1.0f));
    if (wantUvs) uvs_.push_back(i < other.uvs_.size() ? other.uvs_[i] : Vec2(0.0f));
  }
  // A mirroring transform turns the triangles inside out: flip them back.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
  for (size_t i = 0; i + 2 < other.indices_.size(); i += 3) {
    uint32_t a = other.indices_[i], b = other.indices_[i + 1], c = other.indices_[i + 2];
    if (mirrored) std::swap(b, c);
    // The other mesh counts its vertices from zero, so its indices shift by the old vertex count:
    // with 8 vertices here, its index 2 becomes 10.
    indices_.push_back(static_cast<uint32_t>(base) + a);
    indices_.push_back(static_cast<uint32_t>(base) + b);
    indices_.push_back(static_cast<uint32_t>(base) + c);
  }
  // Going through the setter last refreshes the bounds and bumps the version once for all the
  // arrays changed above.
  SetPositions(std::move(positions));
}

// Reports the first problem found. Normals are required for each vertex, while colours and texture
// coordinates may be absent; a wholly empty mesh passes.
std::string Mesh::Validate() const {
  const size_t n = positions_.size();
  const std::string who = "mesh '" + name_ + "': ";
  if (normals_.size() != n)
    return who + std::to_string(normals_.size()) + " normals for " + std::to_string(n) +
           " vertices";
  if (!colors_.empty() && colors_.size() != n)
    return who + std::to_string(colors_.size()) + " colours for " + std::to_string(n) + " vertices";
  if (!uvs_.empty() && uvs_.size() != n)
    return who + std::to_string(uvs_.size()) + " texture coordinates for " + std::to_string(n) +
           " vertices";
  if (indices_.size() % 3 != 0)
    return who + std::to_string(indices_.size()) + " indices is not a whole number of triangles";
  for (size_t i = 0; i < indices_.size(); ++i)
    if (indices_[i] >= n)
      return who + "index " + std::to_string(indices_[i]) + " at position " + std::to_string(i) +
             " is out of range (" + std::to_string(n) + " vertices)";
  return {};
}

}  // namespace engine
