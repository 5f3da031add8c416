#pragma once
// Generated meshes to model scenes from: figures (capsules, spheres), round
// bodies, crystals (cones), horns, towers (cylinders, cubes), shafts, planks,
// ground (plane), rings and quads. Every
// mesh is centred on the origin, faces point outwards (counter-clockwise),
// and normals are unit length. Round shapes stand on the y axis.
#include <map>

#include "platform/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad, Torus, Ring };

class Primitives {
 public:
  // A box of `size`, flat-shaded, texture coordinates 0..1 on each face.
  static std::shared_ptr<Mesh> Cube(Vec3 size = Vec3(1.0f));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // `height` is the whole length including both caps (at least 2 * radius).
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16,
                                       int capRings = 6);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                        int segments = 24);
  // Base at y = -height/2, tip at y = +height/2.
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  // In the XZ plane, facing +y, split into `subdivisions` squared cells.
  static std::shared_ptr<Mesh> Plane(Vec2 size = Vec2(1.0f), int subdivisions = 1);
  // In the XY plane, facing -z (towards a camera that looks along +z).
  static std::shared_ptr<Mesh> Quad(Vec2 size = Vec2(1.0f));
  // A ring of tube in the XZ plane; `radius` to the middle of the tube.
  static std::shared_ptr<Mesh> Torus(float radius = 0.4f, float tube = 0.1f, int segments = 32,
                                     int sides = 12);
  // A flat annulus in the XZ plane facing +y (inner 0 makes a disc).
  static std::shared_ptr<Mesh> Ring(float inner = 0.4f, float outer = 0.5f, int segments = 32);

  static std::shared_ptr<Mesh> Make(PrimitiveType type);
  // One shared mesh per type with the default sizes: renderers that share it
  // (and a shader) are drawn together in one instanced call. The round ones
  // carry coarser cuts for where they stand small on the screen.
  static MeshRef Shared(PrimitiveType type);
  static const char* Name(PrimitiveType type);
};

}  // namespace engine
