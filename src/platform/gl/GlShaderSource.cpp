#include "platform/gl/GlShaderSource.h"

namespace engine::shaders {

namespace {

// Every fragment stage asks for highp: the software driver works mediump out
// in half floats, converting every value there and back, which costs it more
// than full floats (about a tenth of the busiest frame's processor time, in
// the blob shadows and particles).

// Meshes: soft half-lambert with a faint rim, flat, or lit with a glow; the
// dissolve cuts holes by a noise threshold that sticks to the model and
// lights their rims. One program draws every kind of material (lit, flat or
// glowing, told per instance), compiled twice: DISSOLVE 1 only for the
// materials that are being eroded. The light is worked out at the corners
// and blended across each triangle, and only the colour (and the dissolve's
// two values) travel to the fragments: the software driver sets up every
// interpolated value for every triangle and shades every pixel itself, and
// on shapes this round and this small the soft light looks the same either
// way.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iRow0;  // the placement's top three rows
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec3 iParams;  // erode; 1 lit, 0 flat; glow
uniform mat4 uViewProj;
out vec4 vColor;
uniform float uNormalSign;
uniform vec3 uEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#if DISSOLVE
out vec3 vLocal;
out float vErode;
#endif
void main() {
  vec4 p = vec4(aPos, 1.0);
  vec4 world = vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
  vColor = aColor * iColor;
  vec3 base = vColor.rgb;
  // Normals go by the inverse transpose of the placement, which is its
  // cofactors over its determinant: the cofactors, normalized, and the
  // determinant's sign (uNormalSign) are enough.
  vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
  vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
  vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
  vec3 n = normalize(mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal) * uNormalSign;
  float wrap = dot(n, -uLightDir) * 0.5 + 0.5;
  vec3 v = normalize(uEye - world.xyz);
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.2;
  vec3 lit = base * (uAmbient + uLightColor * (wrap * wrap * 0.7)) + rim * uLightColor * base;
  vColor.rgb = (iParams.y > 0.5 ? lit : base) + base * iParams.z;
#if DISSOLVE
  vLocal = aPos;
  vErode = iParams.x;
#endif
  gl_Position = uViewProj * world;
}
)";

// A program without the dissolve has no discard, so hidden fragments are
// dropped by the depth test before they are shaded.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
#if DISSOLVE
in vec3 vLocal;
in float vErode;
#endif
out vec4 fragColor;

#if DISSOLVE
float hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                 mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                 mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
#endif

void main() {
  vec3 base = vColor.rgb;
  vec3 emission = vec3(0.0);
#if DISSOLVE
  float erode = vErode;
  if (erode > 0.0) {
    float n = noise(vLocal * 5.0) * 0.6 + noise(vLocal * 11.0) * 0.4;
    // Stretch so that 0 keeps everything and 1 removes everything.
    n = clamp((n - 0.2) / 0.6, 0.0, 1.0) * 0.98 + 0.01;
    if (n < erode) discard;
    float edge = 1.0 - smoothstep(0.0, 0.07, n - erode);
    emission += vec3(0.75, 0.92, 1.0) * edge * 1.4;
  }
#endif
  fragColor = vec4(base + emission, vColor.a);
}
)";

// Blob shadows: the light a blob leaves (1 - its darkness), by which the
// blending multiplies the colour under it, in one pass. Each blob is an octagon around the circle
// where its darkness still shows (its reach), so the pixels of a square's corners are never
// touched.
const char* const kBlobVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;  // of the octagon around the unit circle
layout(location = 1) in vec4 iBlob;    // centre x, centre z, radius, strength
layout(location = 2) in float iReach;
uniform mat4 uViewProj;
uniform float uHeight;  // of the plane the blobs lie on
out vec2 vCorner;  // in radii from the centre
out float vStrength;
void main() {
  vec2 offset = aCorner * iReach;
  vCorner = offset / iBlob.z;
  vStrength = iBlob.w;
  vec3 p = vec3(iBlob.x + offset.x, uHeight, iBlob.y + offset.y);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kBlobFragment = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in float vStrength;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = vStrength * (1.0 - smoothstep(0.1, 1.0, d));
  fragColor = vec4(vec3(1.0 - a), 1.0);
}
)";

const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = iColor;
  vec3 p = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (iPosSize.w * 0.5);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  if (d > 1.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.35, 1.0, d)));
}
)";

// UI quads: rectangles, rounded rectangles and ellipses cut by a distance
// field (edges smoothed over one framebuffer pixel), optionally only their
// outline, coloured, or sampling the font atlas (coverage) or a texture.
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;   // local x, y from the centre; half width, height
layout(location = 4) in vec4 aParams;  // corner radius, outline width, shape, texture mode
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vParams = aParams;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Compiled once per kind of quad (KIND): 0 any quad, 1 glyphs (plain
// rectangles of the font atlas, no outline: only the atlas read), 2 shapes
// (no texture: the atlas is not read). The software driver runs every branch
// of a shader for every pixel, so a shader without what a kind never needs
// costs less; each computes what the full one does for its quads. EDGES 1
// over a multisampled scene (see below).
const char* const kOverlayFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vParams;
// One texture per draw: the font atlas for text and plain shapes, or an image.
uniform sampler2D uTexture;
out vec4 fragColor;
float box(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  vec2 p = vShape.xy;
  vec2 half_ = max(vShape.zw, vec2(1e-4));
#if KIND == 1
  const bool hard = true;
  const int mode = 1;
  float cover = 1.0;
#else
  int shape = int(vParams.z + 0.5);
  int mode = int(vParams.w + 0.5);
  float d;
  if (shape == 2) d = (length(p / half_) - 1.0) * min(half_.x, half_.y);
  else d = box(p, half_, shape == 1 ? clamp(vParams.x, 0.0, min(half_.x, half_.y)) : 0.0);
  float aa = max(fwidth(d), 1e-4);
  float cover = clamp(0.5 - d / aa, 0.0, 1.0);
  // Plain rectangles keep hard edges: glyphs and panels meet without seams.
  bool hard = shape == 0 && vParams.y <= 0.0;
  if (hard) cover = 1.0;
  if (vParams.y > 0.0) cover *= clamp(0.5 + (d + vParams.y) / aa, 0.0, 1.0);
#endif
#if EDGES
  // Over a multisampled scene the quad reaches a pixel past its sides: a
  // pixel there is shaded by the share of it inside the quad, as its
  // samples were (text, and shapes with smoothed edges; not images or
  // plain boxes, which are not made larger).
  if (!hard || mode == 1) {
    float side = box(p, half_, 0.0);
    cover *= clamp(0.5 - side / max(fwidth(side), 1e-4), 0.0, 1.0);
  }
#endif
  vec4 c = vColor;
#if KIND == 1
  c.a *= texture(uTexture, vUv).r;
#elif KIND == 0
  vec4 texel = texture(uTexture, vUv);
  if (mode == 1) c.a *= texel.r;
  else if (mode == 2) c *= texel;
#endif
  fragColor = vec4(c.rgb, c.a * cover);
}
)";

}  // namespace

const GlShaderSource kMesh{"mesh", kMeshVertex, kMeshFragment};
const GlShaderSource kBlobShadow{"blob shadow", kBlobVertex, kBlobFragment};
const GlShaderSource kParticle{"particle", kSpriteVertex, kSpriteFragment};
const GlShaderSource kOverlay{"overlay", kOverlayVertex, kOverlayFragment};

}  // namespace engine::shaders
