#pragma once
// Building blocks of the battle's models: groups, parts showing a mesh with a
// material, shared materials, and the pieces two models share (the viking's
// helmet is worn by the viking and flies off in the helmet effect).
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

class ModelParts {
 public:
  static engine::GameObject* Group(engine::GameObject& parent, const std::string& name,
                                   engine::Vec3 position = engine::Vec3(0.0f),
                                   engine::Quat rotation = engine::Quat(1, 0, 0, 0));
  // A child showing `mesh` at a local position, scale and rotation.
  static engine::MeshRenderer* Part(engine::GameObject& parent, const std::string& name,
                                    engine::MeshRef mesh, engine::Vec3 position, engine::Vec3 scale,
                                    const engine::MaterialRef& material,
                                    engine::Quat rotation = engine::Quat(1, 0, 0, 0),
                                    bool shadow = false);
  // A material of the given colour and shader ("lit", "unlit", "glow");
  // `glow` sets the "_Glow" strength when not negative.
  static engine::MaterialRef Material(const std::string& name, engine::Vec4 color,
                                      const std::string& shader = "lit", float glow = -1);
  // "#rrggbb" as a colour with the given alpha.
  static engine::Vec4 Hex(unsigned rgb, float alpha = 1);

  // The shared sphere and torus cut coarser (same sizes), for parts that
  // are small on screen and many.
  static const engine::MeshRef& SmallSphere();
  static const engine::MeshRef& SmallTorus();
  // The shared cylinder's shape with eight sides, for thin round parts
  // (stakes, poles, trunks): a few pixels across, they show no facets.
  static const engine::MeshRef& Pole();

  // The horned helmet, its rim at the group's origin.
  static engine::GameObject* Helmet(engine::GameObject& parent, const std::string& name,
                                    engine::Vec3 position);

  // A particle system on `parent` itself.
  static engine::ParticleSystem* Particles(engine::GameObject& parent,
                                           const engine::ParticleSystem::Settings& s);
};
