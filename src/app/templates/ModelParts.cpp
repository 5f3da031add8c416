/*
 * Builds models out of child objects: Group makes a placed, unscaled node, and Part adds a scale
 * and a mesh renderer to one. Helmet shows the pattern, hanging its parts under one group so that
 * they move together. The small meshes are created once and shared, so a part's size comes from
 * its scale.
 */
#include "app/templates/ModelParts.h"

#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"

using engine::Primitives;
using engine::PrimitiveType;
using engine::Vec3;

engine::GameObject* ModelParts::Group(engine::GameObject& parent, const std::string& name,
                                      Vec3 position, engine::Quat rotation) {
  engine::GameObject* group = parent.GetScene().CreateObject(name, &parent.transform());
  group->transform().SetLocalPosition(position);
  group->transform().SetLocalRotation(rotation);
  return group;
}

engine::MeshRenderer* ModelParts::Part(engine::GameObject& parent, const std::string& name,
                                       engine::MeshRef mesh, Vec3 position, Vec3 scale,
                                       const engine::MaterialRef& material, engine::Quat rotation,
                                       bool shadow) {
  // The scale goes on the part's own object, so anything parented under it would be stretched too;
  // hang further parts on the group instead.
  engine::GameObject* part = Group(parent, name, position, rotation);
  part->transform().SetLocalScale(scale);
  auto* renderer = part->AddComponent<engine::MeshRenderer>(std::move(mesh), material);
  renderer->SetCastShadows(shadow);
  return renderer;
}

engine::MaterialRef ModelParts::Material(const std::string& name, engine::Vec4 color,
                                         const std::string& shader, float glow) {
  auto material = std::make_shared<engine::Material>(name, color, shader);
  // A negative glow means "leave the shader value unset", while 0 is written like any other value.
  if (glow >= 0) material->SetFloat("_Glow", glow);
  return material;
}

// Reads 0xRRGGBB and ignores higher bits: 0xC9A227 gives 201, 162 and 39, or about 0.79, 0.64 and
// 0.15.
engine::Vec4 ModelParts::Hex(unsigned rgb, float alpha) {
  return engine::Vec4(static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                      static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                      static_cast<float>(rgb & 0xff) / 255.0f, alpha);
}

// Small parts come by the dozen: coarser cuts of the shared shapes, same sizes.
const engine::MeshRef& ModelParts::SmallSphere() {
  static const engine::MeshRef mesh = Primitives::Sphere(0.5f, 12, 8);
  return mesh;
}
const engine::MeshRef& ModelParts::SmallTorus() {
  // A helmet's rim: under 30 pixels (every helmet on a phone) ten segments
  // of a four-sided tube draw the same ring.
  static const engine::MeshRef mesh = [] {
    // The coarser ring is attached before the mesh becomes the shared reference.
    auto torus = Primitives::Torus(0.4f, 0.1f, 14, 6);
    torus->SetCoarser(Primitives::Torus(0.4f, 0.1f, 10, 4), 30.0f);
    return engine::MeshRef(torus);
  }();
  return mesh;
}
// Scale y by the height and raise the part by half of it: a flag pole 1.4 high sits 0.7 above its
// foot.
const engine::MeshRef& ModelParts::Pole() {
  static const engine::MeshRef mesh = Primitives::Cylinder(0.5f, 1.0f, 8);
  return mesh;
}

// The origin is the centre of the rim, and the front is +z. Materials are shared by all helmets,
// so recolouring one recolours every helmet.
engine::GameObject* ModelParts::Helmet(engine::GameObject& parent, const std::string& name,
                                       Vec3 position) {
  static const engine::MaterialRef iron = Material("HelmetIron", Hex(0x8D99AE));
  static const engine::MaterialRef rim = Material("HelmetRim", Hex(0xC9A227));
  static const engine::MaterialRef horn = Material("HelmetHorn", Hex(0xF1E9D2));
  static const engine::MeshRef horns = Primitives::Cone(0.5f, 1.0f, 10);
  engine::GameObject* helmet = Group(parent, name, position);
  // A dome over the crown, a gilded rim, a nose guard and two horns curving out.
  Part(*helmet, "Dome", SmallSphere(), Vec3(0, 0.04f, 0), Vec3(0.44f, 0.34f, 0.44f), iron);
  Part(*helmet, "Rim", SmallTorus(), Vec3(0, 0, 0), Vec3(0.53f, 0.6f, 0.53f), rim);
  Part(*helmet, "NoseGuard", Primitives::Shared(PrimitiveType::Cube), Vec3(0, -0.07f, 0.2f),
       Vec3(0.04f, 0.14f, 0.03f), iron);
  // A positive turn about z leans the cone's tip towards -x, which is outwards on this side; the
  // right horn needs the opposite sign.
  Part(*helmet, "HornLeft", horns, Vec3(-0.24f, 0.1f, 0), Vec3(0.09f, 0.26f, 0.09f), horn,
       engine::Euler(0, 0, 58));
  Part(*helmet, "HornRight", horns, Vec3(0.24f, 0.1f, 0), Vec3(0.09f, 0.26f, 0.09f), horn,
       engine::Euler(0, 0, -58));
  return helmet;
}

// Adds the system to `parent` itself, not to a new child as Group and Part do.
engine::ParticleSystem* ModelParts::Particles(engine::GameObject& parent,
                                              const engine::ParticleSystem::Settings& s) {
  return parent.AddComponent<engine::ParticleSystem>(s);
}
