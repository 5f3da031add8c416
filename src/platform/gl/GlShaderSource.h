#pragma once
// The renderer's GLSL ES 3.00 programs as source text (WebGL2 runs the same):
// each a name for messages and its vertex and fragment stages.
namespace engine {

struct GlShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};

namespace shaders {

// Meshes: soft half-lambert with a faint rim ("lit"), flat ("unlit") or lit
// with a glow ("glow"), and the "_Erode" dissolve.
extern const GlShaderSource kMesh;
// Blob shadows: gathered in the target's alpha, then the darkening pass
// over the same quads (uDarken 0 and 1).
extern const GlShaderSource kBlobShadow;
// Particles as camera-facing round sprites.
extern const GlShaderSource kParticle;
// The UI's quads: shapes by distance field, text from the font atlas,
// textures; KIND and EDGES defined (see the source).
extern const GlShaderSource kOverlay;

}  // namespace shaders
}  // namespace engine
