#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/storage/Paths.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/UISystem.h"

namespace engine {

namespace {

// Meshes: soft half-lambert with a faint rim, flat, or lit with a glow; the
// dissolve cuts holes by a noise threshold that sticks to the model and
// lights their rims.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vLocal;
out vec4 vParams;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vColor = aColor * iColor;
  vLocal = aPos;
  vParams = iParams;
  gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vLocal;
in vec4 vParams;
uniform int uShader;  // 0 lit, 1 unlit, 2 glow
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec4 fragColor;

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

void main() {
  vec3 base = vColor.rgb;
  vec3 emission = vec3(0.0);
  float erode = vParams.x;
  if (erode > 0.0) {
    float n = noise(vLocal * 5.0) * 0.6 + noise(vLocal * 11.0) * 0.4;
    // Stretch so that 0 keeps everything and 1 removes everything.
    n = clamp((n - 0.2) / 0.6, 0.0, 1.0) * 0.98 + 0.01;
    if (n < erode) discard;
    float edge = 1.0 - smoothstep(0.0, 0.07, n - erode);
    emission += vec3(0.75, 0.92, 1.0) * edge * 1.4;
  }
  vec3 color;
  if (uShader == 1) {
    color = base;
  } else {
    vec3 n = normalize(vNormal);
    float wrap = dot(n, -uLightDir) * 0.5 + 0.5;
    vec3 v = normalize(uEye - vWorld);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.2;
    color = base * (uAmbient + uLightColor * (wrap * wrap * 0.7)) + rim * uLightColor * base;
    if (uShader == 2) color += base * vParams.y;
  }
  fragColor = vec4(color + emission, vColor.a);
}
)";

// Blob shadows: darkness gathered in the target's alpha with the maximum, so
// overlapping blobs (the parts of one figure, a crowd) never stack up.
const char* kBlobVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iBlob;  // centre x, centre z, radius, strength
uniform mat4 uViewProj;
out vec2 vCorner;
out float vStrength;
void main() {
  vCorner = aCorner;
  vStrength = iBlob.w;
  vec3 p = vec3(iBlob.x + aCorner.x * iBlob.z, 0.01, iBlob.y + aCorner.y * iBlob.z);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kBlobFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in float vStrength;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = vStrength * (1.0 - smoothstep(0.1, 1.0, d));
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

const char* kFullscreenVertex = R"(#version 300 es
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kDarkenFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";

const char* kSpriteVertex = R"(#version 300 es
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

const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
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
const char* kOverlayVertex = R"(#version 300 es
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

const char* kOverlayFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vParams;
uniform sampler2D uTexture;
uniform sampler2D uAtlas;
out vec4 fragColor;
float box(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  vec2 p = vShape.xy;
  vec2 half_ = max(vShape.zw, vec2(1e-4));
  int shape = int(vParams.z + 0.5);
  int mode = int(vParams.w + 0.5);
  float d;
  if (shape == 2) d = (length(p / half_) - 1.0) * min(half_.x, half_.y);
  else d = box(p, half_, shape == 1 ? clamp(vParams.x, 0.0, min(half_.x, half_.y)) : 0.0);
  float aa = max(fwidth(d), 1e-4);
  float cover = clamp(0.5 - d / aa, 0.0, 1.0);
  // Plain rectangles keep hard edges: glyphs and panels meet without seams.
  if (shape == 0 && vParams.y <= 0.0) cover = 1.0;
  if (vParams.y > 0.0) cover *= clamp(0.5 + (d + vParams.y) / aa, 0.0, 1.0);
  vec4 c = vColor;
  if (mode == 1) c.a *= texture(uAtlas, vUv).r;
  else if (mode == 2) c *= texture(uTexture, vUv);
  fragColor = vec4(c.rgb, c.a * cover);
}
)";

constexpr int kVertexFloats = 12;    // position, normal, colour, uv
constexpr int kInstanceFloats = 33;  // model 16, normal 9, colour 4, params 4
constexpr int kOverlayFloats = 16;   // position, uv, colour, shape, params

void SetMat4(GLint location, const glm::mat4& m) {
  glUniformMatrix4fv(location, 1, GL_FALSE, &m[0][0]);
}

}  // namespace

struct GlRenderer::GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint64_t version = 0;
  std::weak_ptr<const Mesh> owner;
  bool valid = false;
};

struct GlRenderer::GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  if (!ready_) return;
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
  }
  for (auto& [key, t] : atlases_) glDeleteTextures(1, &t->id);
  for (auto& [name, id] : namedTextures_)
    if (id != whiteTexture_) glDeleteTextures(1, &id);
  GLuint buffers[] = {instanceBuffer_, blobBuffer_,    spriteBuffer_,
                      quadBuffer_,     overlayBuffer_, overlayIndices_};
  glDeleteBuffers(6, buffers);
  GLuint vaos[] = {blobVao_, spriteVao_, emptyVao_, overlayVao_};
  glDeleteVertexArrays(4, vaos);
  glDeleteTextures(1, &whiteTexture_);
  GLuint fbos[] = {msaaFbo_, resolveFbo_};
  glDeleteFramebuffers(2, fbos);
  GLuint rbs[] = {msaaColor_, msaaDepth_, resolveColor_};
  glDeleteRenderbuffers(3, rbs);
}

bool GlRenderer::Init(std::string* error) {
  if (ready_) return true;
  if (!meshProgram_.Build("mesh", kMeshVertex, kMeshFragment, error) ||
      !blobProgram_.Build("blob shadow", kBlobVertex, kBlobFragment, error) ||
      !darkenProgram_.Build("shadow darken", kFullscreenVertex, kDarkenFragment, error) ||
      !spriteProgram_.Build("particle", kSpriteVertex, kSpriteFragment, error) ||
      !overlayProgram_.Build("overlay", kOverlayVertex, kOverlayFragment, error))
    return false;

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = std::clamp(maxSamples, 0, 4);

  glGenBuffers(1, &instanceBuffer_);
  glGenBuffers(1, &blobBuffer_);
  glGenBuffers(1, &spriteBuffer_);
  glGenBuffers(1, &quadBuffer_);
  glGenBuffers(1, &overlayBuffer_);
  glGenBuffers(1, &overlayIndices_);
  const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);

  // Blob and sprite: the unit quad per vertex, one record per instance.
  auto instancedQuad = [this](GLuint& vao, GLuint instances, int extraVec4s) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const GLsizei stride = static_cast<GLsizei>(extraVec4s * 4 * sizeof(float));
    for (int i = 0; i < extraVec4s; ++i) {
      glEnableVertexAttribArray(1 + i);
      glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(static_cast<uintptr_t>(i * 16)));
      glVertexAttribDivisor(1 + i, 1);
    }
  };
  instancedQuad(blobVao_, blobBuffer_, 1);
  instancedQuad(spriteVao_, spriteBuffer_, 2);
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &overlayVao_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices_);
  const GLsizei stride = kOverlayFloats * sizeof(float);
  const int overlaySizes[5] = {2, 2, 4, 4, 4};
  for (int i = 0, offset = 0; i < 5; offset += overlaySizes[i] * 4, ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, overlaySizes[i], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
  }
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    if (error) *error = "setting up the renderer failed with GL error " + std::to_string(status);
    return false;
  }
  ready_ = true;
  return true;
}

void GlRenderer::EnsureTarget(Vec2Int size) {
  if (size == targetSize_ && msaaFbo_) return;
  targetSize_ = size;
  if (!msaaFbo_) {
    glGenFramebuffers(1, &msaaFbo_);
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &msaaColor_);
    glGenRenderbuffers(1, &msaaDepth_);
    glGenRenderbuffers(1, &resolveColor_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            msaaDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("The anti-aliased frame target is incomplete at " + std::to_string(size.x) + "x" +
               std::to_string(size.y));
  glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
}

GlRenderer::GpuMesh* GlRenderer::Upload(const MeshRef& mesh) {
  auto& slot = meshes_[mesh.get()];
  if (slot && slot->owner.expired()) {
    // Same address, new mesh: start over.
    glDeleteVertexArrays(1, &slot->vao);
    glDeleteBuffers(1, &slot->vbo);
    glDeleteBuffers(1, &slot->ibo);
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    slot->owner = mesh;
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ibo);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    const GLsizei stride = kVertexFloats * sizeof(float);
    const int sizes[4] = {3, 3, 4, 2};
    int offset = 0;
    for (int i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
      offset += sizes[i] * static_cast<int>(sizeof(float));
    }
    glBindVertexArray(0);
  }
  GpuMesh& gpu = *slot;
  if (gpu.version == mesh->Version()) return gpu.valid ? &gpu : nullptr;
  gpu.version = mesh->Version();
  const std::string problem = mesh->Validate();
  if (!problem.empty()) {
    Log::Error("Not drawn: " + problem);
    gpu.valid = false;
    return nullptr;
  }
  const size_t n = mesh->VertexCount();
  std::vector<float> data(n * kVertexFloats);
  for (size_t i = 0; i < n; ++i) {
    float* v = &data[i * kVertexFloats];
    const Vec3 p = mesh->Positions()[i], nn = mesh->Normals()[i];
    const Vec4 c = mesh->Colors().empty() ? Vec4(1.0f) : mesh->Colors()[i];
    const Vec2 uv = mesh->Uvs().empty() ? Vec2(0.0f) : mesh->Uvs()[i];
    const float all[kVertexFloats] = {p.x, p.y, p.z, nn.x, nn.y, nn.z,
                                      c.r, c.g, c.b, c.a,  uv.x, uv.y};
    std::memcpy(v, all, sizeof(all));
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(uint32_t)),
               mesh->Indices().data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(mesh->Indices().size());
  gpu.valid = true;
  return &gpu;
}

namespace {
void SmoothClamped() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

GLuint GlRenderer::AtlasTexture(const ui::FontAtlas& atlas) {
  auto& slot = atlases_[&atlas];
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    glGenTextures(1, &slot->id);
  }
  glBindTexture(GL_TEXTURE_2D, slot->id);
  if (slot->version != atlas.Version()) {
    slot->version = atlas.Version();
    const size_t expected =
        size_t(std::max(atlas.Width(), 0)) * size_t(std::max(atlas.Height(), 0));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (expected == 0 || atlas.Pixels().size() < expected) {
      Log::Error("The font atlas of " + std::to_string(atlas.Width()) + "x" +
                 std::to_string(atlas.Height()) + " has " + std::to_string(atlas.Pixels().size()) +
                 " bytes: text drawn blank");
      const uint8_t none = 0;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &none);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED,
                   GL_UNSIGNED_BYTE, atlas.Pixels().data());
    }
    SmoothClamped();
  }
  return slot->id;
}

GLuint GlRenderer::NamedTexture(const std::string& name) {
  auto it = namedTextures_.find(name);
  if (it != namedTextures_.end()) return it->second;
  // Textures ship in the content's textures folder; ".png" may be left out.
  std::string path = Paths::Join(Paths::Join(Paths::ResourcesPath(), "textures"), name);
  if (Paths::FileName(path).find('.') == std::string::npos) path += ".png";
  GLuint id = whiteTexture_;
  if (auto image = Image::ReadPng(path)) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image->Pixels().data());
    SmoothClamped();
  } else {
    Log::Error("UI texture \"" + name + "\" not found at " + path + ": drawn in its colour alone");
  }
  namedTextures_[name] = id;
  return id;
}

void GlRenderer::RenderEngine(Engine& engine, Vec2Int framebuffer, Vec2 windowPoints) {
  DrawQueue& queue = queue_;
  View view;
  if (Camera* camera = Camera::Main()) {
    view.view = camera->ViewMatrix();
    view.projection = camera->ProjectionMatrix();
    view.clearColor = camera->BackgroundColor();
    queue.Build(engine.Service<RenderWorld>(), camera->CullingMask());
  } else {
    queue = DrawQueue();
  }
  engine.Service<ui::UISystem>().BuildDrawList(uiList_);
  Render(queue, view, &uiList_, framebuffer, windowPoints);
}

void GlRenderer::Render(const DrawQueue& queue, const View& view, const ui::DrawList* overlay,
                        Vec2Int framebuffer, Vec2 windowPoints) {
  stats_ = Stats{};
  if (!ready_ || framebuffer.x <= 0 || framebuffer.y <= 0) return;
  EnsureTarget(framebuffer);

  // Drop the GPU copies of meshes and textures nobody holds any more.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second->owner.expired()) {
      glDeleteVertexArrays(1, &it->second->vao);
      glDeleteBuffers(1, &it->second->vbo);
      glDeleteBuffers(1, &it->second->ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }

  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glViewport(0, 0, framebuffer.x, framebuffer.y);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Upload every batch's instances at once; each draw reads its range.
  scratch_.clear();
  for (const auto& batch : queue.Batches()) {
    for (const auto& inst : batch.instances) {
      const float* m = &inst.model[0][0];
      scratch_.insert(scratch_.end(), m, m + 16);
      const float* n = &inst.normal[0][0];
      scratch_.insert(scratch_.end(), n, n + 9);
      scratch_.insert(scratch_.end(), {inst.color.r, inst.color.g, inst.color.b, inst.color.a});
      scratch_.insert(scratch_.end(), {inst.params.x, inst.params.y, inst.params.z, inst.params.w});
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
               scratch_.empty() ? nullptr : scratch_.data(), GL_STREAM_DRAW);

  // Whether the camera mirrors decides which winding faces it.
  const bool flipFaces = glm::determinant(view.projection * view.view) > 0;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  DrawBatches(queue, view, false, flipFaces);

  glDisable(GL_CULL_FACE);
  DrawBlobs(queue, view);

  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  DrawBatches(queue, view, true, flipFaces);
  glDisable(GL_CULL_FACE);
  DrawSprites(queue.Sprites(), view, false);
  DrawSprites(queue.AdditiveSprites(), view, true);

  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (overlay) DrawOverlay(*overlay, framebuffer, windowPoints);

  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  Present(framebuffer);
}

void GlRenderer::DrawBatches(const DrawQueue& queue, const View& view, bool transparent,
                             bool flipFaces) {
  meshProgram_.Use();
  SetMat4(meshProgram_.Uniform("uViewProj"), view.projection * view.view);
  const auto& light = queue.Lighting();
  Vec3 dir = glm::length(light.direction) > 0 ? glm::normalize(light.direction) : Vec3(0, -1, 0);
  glUniform3f(meshProgram_.Uniform("uLightDir"), dir.x, dir.y, dir.z);
  glUniform3f(meshProgram_.Uniform("uLightColor"), light.color.r, light.color.g, light.color.b);
  glUniform3f(meshProgram_.Uniform("uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b);
  const Vec3 eye = Vec3(glm::inverse(view.view)[3]);
  glUniform3f(meshProgram_.Uniform("uEye"), eye.x, eye.y, eye.z);
  const GLint shaderLocation = meshProgram_.Uniform("uShader");

  size_t first = 0;  // instance index of the batch in the shared buffer
  for (const auto& batch : queue.Batches()) {
    const size_t count = batch.instances.size();
    const size_t start = first;
    first += count;
    if (batch.transparent != transparent || count == 0) continue;
    GpuMesh* gpu = Upload(batch.mesh);
    if (!gpu || gpu->indexCount == 0) continue;
    glFrontFace((flipFaces != batch.mirrored) ? GL_CW : GL_CCW);
    glUniform1i(shaderLocation, static_cast<int>(batch.shader));
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const uintptr_t base = start * stride;
    struct Attribute {
      GLuint location;
      GLint size;
      int floatOffset;
    };
    const Attribute attributes[] = {{4, 4, 0},  {5, 4, 4},   {6, 4, 8},   {7, 4, 12}, {8, 3, 16},
                                    {9, 3, 19}, {10, 3, 22}, {11, 4, 25}, {12, 4, 29}};
    for (const auto& a : attributes) {
      glEnableVertexAttribArray(a.location);
      glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + a.floatOffset * sizeof(float)));
      glVertexAttribDivisor(a.location, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    stats_.drawCalls += 1;
    stats_.triangles += static_cast<int>(gpu->indexCount / 3 * static_cast<GLsizei>(count));
    stats_.instances += static_cast<int>(count);
  }
  glFrontFace(GL_CCW);
}

void GlRenderer::DrawBlobs(const DrawQueue& queue, const View& view) {
  const auto& blobs = queue.Blobs();
  if (blobs.empty()) return;
  scratch_.clear();
  for (const auto& b : blobs)
    scratch_.insert(scratch_.end(), {b.center.x, b.center.z, b.radius, b.strength});
  glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
               scratch_.data(), GL_STREAM_DRAW);

  // 1. Gather the darkness in alpha alone: clear it, then keep the maximum.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendEquation(GL_MAX);
  blobProgram_.Use();
  SetMat4(blobProgram_.Uniform("uViewProj"), view.projection * view.view);
  glBindVertexArray(blobVao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(blobs.size()));
  stats_.drawCalls += 1;
  stats_.triangles += static_cast<int>(blobs.size()) * 2;
  stats_.blobs = static_cast<int>(blobs.size());

  // 2. Darken the colour by it: colour * (1 - alpha of the target).
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFunc(GL_ZERO, GL_ONE_MINUS_DST_ALPHA);
  glDisable(GL_DEPTH_TEST);
  darkenProgram_.Use();
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats_.drawCalls += 1;
  stats_.triangles += 1;

  // 3. Opaque again, for whatever blends on top.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::DrawSprites(const std::vector<DrawQueue::Sprite>& sprites, const View& view,
                             bool additive) {
  if (sprites.empty()) return;
  std::vector<const DrawQueue::Sprite*> order;
  order.reserve(sprites.size());
  for (const auto& s : sprites) order.push_back(&s);
  if (!additive) {
    // Far to near, so that puffs cover what is behind them.
    std::stable_sort(order.begin(), order.end(),
                     [&view](const DrawQueue::Sprite* a, const DrawQueue::Sprite* b) {
                       return (view.view * Vec4(a->position, 1)).z <
                              (view.view * Vec4(b->position, 1)).z;
                     });
  }
  scratch_.clear();
  for (const auto* s : order)
    scratch_.insert(scratch_.end(), {s->position.x, s->position.y, s->position.z, s->size,
                                     s->color.r, s->color.g, s->color.b, s->color.a});
  glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
               scratch_.data(), GL_STREAM_DRAW);
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  spriteProgram_.Use();
  SetMat4(spriteProgram_.Uniform("uViewProj"), view.projection * view.view);
  // The camera's right and up in the world: the first two rows of the view.
  const glm::mat4& v = view.view;
  const Vec3 right = glm::normalize(Vec3(v[0][0], v[1][0], v[2][0]));
  const Vec3 up = glm::normalize(Vec3(v[0][1], v[1][1], v[2][1]));
  glUniform3f(spriteProgram_.Uniform("uRight"), right.x, right.y, right.z);
  glUniform3f(spriteProgram_.Uniform("uUp"), up.x, up.y, up.z);
  glBindVertexArray(spriteVao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(sprites.size()));
  stats_.drawCalls += 1;
  stats_.triangles += static_cast<int>(sprites.size()) * 2;
  stats_.sprites += static_cast<int>(sprites.size());
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::DrawOverlay(const ui::DrawList& overlay, Vec2Int framebuffer, Vec2 windowPoints) {
  const auto& quads = overlay.quads;
  if (quads.empty() || windowPoints.x <= 0 || windowPoints.y <= 0) return;
  scratch_.clear();
  std::vector<uint32_t> indices;
  indices.reserve(quads.size() * 6);
  for (size_t i = 0; i < quads.size(); ++i) {
    const auto& q = quads[i];
    const Vec4 c = q.color;
    const Vec2 half(q.rect.width * 0.5f, q.rect.height * 0.5f);
    const float shape = static_cast<float>(static_cast<int>(q.shape));
    const float mode = q.texture == ui::DrawList::FONT_ATLAS ? 1.0f : q.texture >= 0 ? 2.0f : 0.0f;
    // Corners bottom-left, bottom-right, top-right, top-left; uv v = 0 is the top.
    const float corners[4][4] = {{0, 0, q.uv.x, q.uv.w},
                                 {1, 0, q.uv.z, q.uv.w},
                                 {1, 1, q.uv.z, q.uv.y},
                                 {0, 1, q.uv.x, q.uv.y}};
    for (const auto& k : corners) {
      const float lx = (k[0] * 2 - 1) * half.x, ly = (k[1] * 2 - 1) * half.y;
      scratch_.insert(
          scratch_.end(),
          {q.rect.xMin + k[0] * q.rect.width, q.rect.yMin + k[1] * q.rect.height, k[2], k[3], c.r,
           c.g, c.b, c.a, lx, ly, half.x, half.y, q.cornerRadius, q.outlineWidth, shape, mode});
    }
    const uint32_t b = static_cast<uint32_t>(i * 4);
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
               scratch_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STREAM_DRAW);
  overlayProgram_.Use();
  glUniform2f(overlayProgram_.Uniform("uScreen"), windowPoints.x, windowPoints.y);
  glUniform1i(overlayProgram_.Uniform("uTexture"), 0);
  glUniform1i(overlayProgram_.Uniform("uAtlas"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, overlay.atlas ? AtlasTexture(*overlay.atlas) : whiteTexture_);
  glActiveTexture(GL_TEXTURE0);
  const Vec2 scale(static_cast<float>(framebuffer.x) / windowPoints.x,
                   static_cast<float>(framebuffer.y) / windowPoints.y);

  // Runs of quads with the same texture and clip are one draw.
  auto sameClip = [](const ui::DrawList::Quad& a, const ui::DrawList::Quad& b) {
    return a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
  };
  size_t start = 0;
  while (start < quads.size()) {
    const auto& q = quads[start];
    const int texture = q.texture >= 0 ? q.texture : ui::DrawList::NO_TEXTURE;
    size_t end = start + 1;
    while (end < quads.size() && sameClip(quads[end], q) &&
           (quads[end].texture >= 0 ? quads[end].texture : ui::DrawList::NO_TEXTURE) == texture)
      ++end;
    if (q.clipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(q.clip.xMin * scale.x)),
                static_cast<GLint>(std::floor(q.clip.yMin * scale.y)),
                static_cast<GLsizei>(std::max(0.0f, q.clip.width * scale.x + 0.5f)),
                static_cast<GLsizei>(std::max(0.0f, q.clip.height * scale.y + 0.5f)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    GLuint id = whiteTexture_;
    if (texture >= 0) {
      if (static_cast<size_t>(texture) < overlay.textures.size()) {
        id = NamedTexture(overlay.textures[static_cast<size_t>(texture)]);
      } else {
        static std::set<int> reported;
        if (reported.insert(texture).second)
          Log::Error("UI quad names texture " + std::to_string(texture) + " of " +
                     std::to_string(overlay.textures.size()) + ": drawn in its colour alone");
      }
    }
    glBindTexture(GL_TEXTURE_2D, id);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(start * 6 * sizeof(uint32_t)));
    stats_.drawCalls += 1;
    stats_.triangles += static_cast<int>(end - start) * 2;
    start = end;
  }
  stats_.overlayQuads = static_cast<int>(quads.size());
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::Present(Vec2Int size) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image GlRenderer::ReadPixels() {
  if (!ready_ || targetSize_.x <= 0 || targetSize_.y <= 0) return Image();
  Image image(targetSize_.x, targetSize_.y);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, targetSize_.x, targetSize_.y, GL_RGBA, GL_UNSIGNED_BYTE,
               image.Pixels().data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  image.FlipVertically();
  auto& px = image.Pixels();
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return image;
}

}  // namespace engine
