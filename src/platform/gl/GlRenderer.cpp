#include "platform/gl/GlRenderer.h"

// Sections, in order:
//   Set-up and release   Init, the off-screen target
//   Uploads              meshes, the font atlas and named textures, once each
//   The frame            RenderEngine, the mesh programs and their warm-up
//   Blob shadows         DrawBlobs
//   The UI overlay       BuildOverlay, DrawOverlayRuns
//   Presenting           Present, Resolve, ReadPixels

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gl/GlCheck.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/storage/Paths.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/UISystem.h"

namespace engine {

namespace {

constexpr int kVertexFloats = 12;    // position, normal, colour, uv
constexpr int kInstanceFloats = 19;  // the model's top three rows 12, colour 4, erode, light, glow
constexpr int kOverlayFloats = 16;   // position, uv, colour, shape, params
constexpr int kBlobFloats = 5;       // centre x and z, radius, strength, reach
constexpr int kBlobVertices = 18;    // an octagon: six triangles
constexpr float kPi = 3.14159265358979f;
// A draw of the overlay costs the driver's calling thread some microseconds;
// a program cut to a kind of quad saves its raster threads a few nanoseconds
// a pixel: below this many pixels a kind is not worth a draw of its own.
constexpr double kPixelsForAKindOfQuad = 16384;

// `t` of the way from `a` to `b`, and exactly `a` or `b` at the ends.
float Between(float a, float b, float t) { return t == 0 ? a : t == 1 ? b : a + t * (b - a); }

void SetMat4(GLint location, const glm::mat4& m) {
  GL(glUniformMatrix4fv(location, 1, GL_FALSE, &m[0][0]));
}

}  // namespace

// The GPU objects of a mesh, made on its first draw and again after it changed.
struct GlRenderer::GpuMesh {
  GlVertexArray vao;
  GlBuffer vbo, ibo;
  GLsizei indexCount = 0;
  uint64_t version = 0;
  std::weak_ptr<const Mesh> owner;
  bool valid = false;
};

struct GlRenderer::GpuTexture {
  GlTexture texture;
  uint64_t version = 0;
};

// A buffer refilled each frame, and the bytes it holds: a frame that would
// fill it with the same bytes (a still screen, a field at rest) leaves it be.
struct GlRenderer::Stream {
  GlBuffer buffer;
  std::vector<unsigned char> held;
  bool filled = false;

  // The bytes into the buffer bound at `target` (binding it), unless they are
  // the ones it holds; how many bytes went up.
  size_t Fill(GLenum target, const void* data, size_t bytes) {
    GL(glBindBuffer(target, buffer.Id()));
    const auto* first = static_cast<const unsigned char*>(data);
    if (filled && held.size() == bytes &&
        (bytes == 0 || std::memcmp(held.data(), first, bytes) == 0))
      return 0;
    held.assign(first, first + bytes);
    filled = true;
    GL(glBufferData(target, static_cast<GLsizeiptr>(bytes), bytes ? data : nullptr,
                    GL_STREAM_DRAW));
    return bytes;
  }
};

// A program and whether it was made: the whole meshes' at set-up, the
// dissolving meshes' when first wanted.
struct GlRenderer::LazyProgram {
  GlProgram program;
  bool built = false;
  bool failed = false;  // reported once, what it draws left out
};

// Everything the renderer holds on the GPU, in one owner: destroying it
// deletes every object once, and a new one is made from nothing.
struct GlRenderer::Gpu {
  // The mesh program, for whole meshes and for dissolving ones.
  LazyProgram meshPrograms[2];
  GlProgram blobProgram, spriteProgram;
  // The overlay's, by the kind of quad and whether quads reach past their
  // sides (over a multisampled scene): made when first drawn.
  LazyProgram overlayPrograms[kOverlayKinds][2];
  Stream instances, blobs, overlayVertices, overlayIndices;
  GlBuffer spriteBuffer;  // particles move every frame: filled every time
  GlBuffer quadBuffer;    // a unit quad: corners -1..1
  GlBuffer blobOctagon;   // the octagon around the unit circle
  GlVertexArray blobVao, spriteVao, overlayVao;
  GlTexture whiteTexture;
  // The frame's target (multisampled, or one sample a pixel) and its
  // resolved copy (what is shown and read); none of them while the frame is
  // drawn straight into the window's framebuffer.
  GlFramebuffer msaaFbo, resolveFbo;
  GlRenderbuffer msaaColor, msaaDepth, resolveColor;
  bool intoWindow = false;
  Vec2Int targetSize{0, 0};
  int samples = 0;     // of the target as it is now
  int maxSamples = 0;  // the most the driver takes
  int64_t framesDrawn = 0;
  // The driver's shader compiler is let go once the warm-up has made every
  // program it wants; a program made after that brings it back for a while.
  bool compilerReleased = false;
  // Whether the window takes the frame's target in one blit (told by the
  // window's buffer on the first frame), and whether the resolved copy holds
  // the last frame.
  enum class Direct { Unknown, Yes, No } directPresent = Direct::Unknown;
  bool resolved = false;
  // Whether the overlay of the last frame went into the window after its
  // scene, and is not yet on the resolved copy.
  bool overlayPending = false;
  std::map<const Mesh*, GpuMesh> meshes;
  std::map<const ui::FontAtlas*, GpuTexture> atlases;
  // An empty texture stands for a name that did not load (drawn white).
  std::map<std::string, GlTexture> namedTextures;
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() = default;

void GlRenderer::Release() {
  gpu_.reset();
  still_.Forget();  // a target made again holds no picture
}

// ---- Set-up and release ----

bool GlRenderer::Init(std::string* error) {
  if (gpu_) return true;
  auto gpu = std::make_unique<Gpu>();
  // What every frame draws with (a broken one stops us here, not in play):
  // whole meshes of every material, blob shadows, particles. While the
  // driver's compiler is at hand each costs it well under a millisecond
  // (made after the compiler is let go, one costs milliseconds). The
  // overlay's are made on the first frame, before the compiler goes, for
  // that frame's samples; dissolves only once something can melt, after the
  // first frame is shown.
  LazyProgram& meshes = gpu->meshPrograms[0];
  meshes.built = meshes.program.Build(shaders::kMesh, "#define DISSOLVE 0\n", error);
  if (!meshes.built) return false;
  if (!gpu->blobProgram.Build(shaders::kBlobShadow, error) ||
      !gpu->spriteProgram.Build(shaders::kParticle, error))
    return false;

  GLint maxSamples = 0;
  GL(glGetIntegerv(GL_MAX_SAMPLES, &maxSamples));
  gpu->maxSamples = std::max(maxSamples, 0);

  gpu->instances.buffer = GlBuffer::Make();
  gpu->blobs.buffer = GlBuffer::Make();
  gpu->spriteBuffer = GlBuffer::Make();
  gpu->quadBuffer = GlBuffer::Make();
  gpu->overlayVertices.buffer = GlBuffer::Make();
  gpu->overlayIndices.buffer = GlBuffer::Make();
  const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  GL(glBindBuffer(GL_ARRAY_BUFFER, gpu->quadBuffer.Id()));
  GL(glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW));

  // Blob and sprite: the unit quad per vertex, one record per instance.
  auto instancedQuad = [&gpu](GlVertexArray& vao, const GlBuffer& instances, int extraVec4s) {
    vao = GlVertexArray::Make();
    GL(glBindVertexArray(vao.Id()));
    GL(glBindBuffer(GL_ARRAY_BUFFER, gpu->quadBuffer.Id()));
    GL(glEnableVertexAttribArray(0));
    GL(glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr));
    GL(glBindBuffer(GL_ARRAY_BUFFER, instances.Id()));
    const GLsizei stride = static_cast<GLsizei>(extraVec4s * 4 * sizeof(float));
    for (int i = 0; i < extraVec4s; ++i) {
      const GLuint location = static_cast<GLuint>(1 + i);
      GL(glEnableVertexAttribArray(location));
      GL(glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(static_cast<uintptr_t>(i * 16))));
      GL(glVertexAttribDivisor(location, 1));
    }
  };
  instancedQuad(gpu->spriteVao, gpu->spriteBuffer, 2);

  // Blob: the octagon around the unit circle, as a fan of six triangles; per
  // instance the blob and its reach.
  gpu->blobOctagon = GlBuffer::Make();
  std::vector<float> octagon;
  const float corner = 1.0f / std::cos(kPi / 8.0f);  // the sides touch the circle
  auto at = [corner](int i) {
    const float angle = kPi / 8.0f + static_cast<float>(i) * kPi / 4.0f;
    return Vec2(std::cos(angle), std::sin(angle)) * corner;
  };
  for (int i = 1; i < 7; ++i)
    for (const Vec2 p : {at(0), at(i), at(i + 1)}) octagon.insert(octagon.end(), {p.x, p.y});
  gpu->blobVao = GlVertexArray::Make();
  GL(glBindVertexArray(gpu->blobVao.Id()));
  GL(glBindBuffer(GL_ARRAY_BUFFER, gpu->blobOctagon.Id()));
  GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(octagon.size() * sizeof(float)),
                  octagon.data(), GL_STATIC_DRAW));
  GL(glEnableVertexAttribArray(0));
  GL(glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr));
  GL(glBindBuffer(GL_ARRAY_BUFFER, gpu->blobs.buffer.Id()));
  const GLsizei blobStride = kBlobFloats * sizeof(float);
  GL(glEnableVertexAttribArray(1));
  GL(glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, blobStride, nullptr));
  GL(glVertexAttribDivisor(1, 1));
  GL(glEnableVertexAttribArray(2));
  GL(glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, blobStride,
                           reinterpret_cast<const void*>(4 * sizeof(float))));
  GL(glVertexAttribDivisor(2, 1));

  gpu->overlayVao = GlVertexArray::Make();
  GL(glBindVertexArray(gpu->overlayVao.Id()));
  GL(glBindBuffer(GL_ARRAY_BUFFER, gpu->overlayVertices.buffer.Id()));
  GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->overlayIndices.buffer.Id()));
  const GLsizei stride = kOverlayFloats * sizeof(float);
  const int overlaySizes[5] = {2, 2, 4, 4, 4};
  for (int i = 0, offset = 0; i < 5; offset += overlaySizes[i] * 4, ++i) {
    GL(glEnableVertexAttribArray(static_cast<GLuint>(i)));
    GL(glVertexAttribPointer(static_cast<GLuint>(i), overlaySizes[i], GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(offset))));
  }
  GL(glBindVertexArray(0));

  const uint8_t white[4] = {255, 255, 255, 255};
  gpu->whiteTexture = GlTexture::Make();
  GL(glBindTexture(GL_TEXTURE_2D, gpu->whiteTexture.Id()));
  GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white));
  GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
  GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));

  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    if (error)
      *error = std::string("setting up the renderer failed with ") + GlErrorName(status) + " (" +
               std::to_string(status) + ")";
    return false;
  }
  gpu_ = std::move(gpu);
  return true;
}

void GlRenderer::SetWindowFramebuffer(WindowFramebuffer window) {
  if (window.depth == window_.depth && window.alpha == window_.alpha) return;
  window_ = window;
  if (!gpu_) return;
  gpu_->targetSize = Vec2Int(0, 0);            // made again on the next frame,
  gpu_->directPresent = Gpu::Direct::Unknown;  // and asked again whether it blits straight
}

int GlRenderer::SamplesFor(AntiAliasing mode, float pixelRatio, int maxSamples) {
  const bool multisample =
      mode == AntiAliasing::On || (mode == AntiAliasing::ByPixelRatio && pixelRatio < 2.0f);
  return multisample ? std::clamp(maxSamples, 0, 4) : 0;
}

void GlRenderer::EnsureTarget(Vec2Int size, int samples) {
  Gpu& gpu = *gpu_;
  const bool intoWindow = samples == 0 && window_.depth;
  if (size == gpu.targetSize && samples == gpu.samples && intoWindow == gpu.intoWindow &&
      (intoWindow || gpu.msaaFbo))
    return;
  // Whether the window takes the target in one blit depends on its samples:
  // found again when they change.
  if (samples != gpu.samples) gpu.directPresent = Gpu::Direct::Unknown;
  gpu.targetSize = size;
  gpu.samples = samples;
  gpu.intoWindow = intoWindow;
  // The resolved copy is made when first needed, at the new size.
  gpu.resolveFbo.Reset();
  gpu.resolveColor.Reset();
  if (intoWindow) {
    // The window's framebuffer is the target: none of our own takes memory.
    gpu.msaaFbo.Reset();
    gpu.msaaColor.Reset();
    gpu.msaaDepth.Reset();
    return;
  }
  if (!gpu.msaaFbo) {
    gpu.msaaFbo = GlFramebuffer::Make();
    gpu.msaaColor = GlRenderbuffer::Make();
    gpu.msaaDepth = GlRenderbuffer::Make();
  }
  GL(glBindRenderbuffer(GL_RENDERBUFFER, gpu.msaaColor.Id()));
  GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, gpu.samples, ColorFormat(), size.x, size.y));
  // Depth only: nothing draws with a stencil.
  GL(glBindRenderbuffer(GL_RENDERBUFFER, gpu.msaaDepth.Id()));
  GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, gpu.samples, GL_DEPTH_COMPONENT24, size.x,
                                      size.y));
  GL(glBindFramebuffer(GL_FRAMEBUFFER, gpu.msaaFbo.Id()));
  GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                               gpu.msaaColor.Id()));
  GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                               gpu.msaaDepth.Id()));
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("The frame target of " + std::to_string(samples) + " samples is incomplete at " +
               std::to_string(size.x) + "x" + std::to_string(size.y));
}

// ---- Uploads ----

GlRenderer::GpuMesh* GlRenderer::Upload(const MeshRef& mesh) {
  auto found = gpu_->meshes.find(mesh.get());
  // Same address, new mesh: start over.
  if (found != gpu_->meshes.end() && found->second.owner.expired()) {
    gpu_->meshes.erase(found);
    found = gpu_->meshes.end();
  }
  if (found == gpu_->meshes.end()) {
    found = gpu_->meshes.try_emplace(mesh.get()).first;
    GpuMesh& fresh = found->second;
    fresh.owner = mesh;
    fresh.vao = GlVertexArray::Make();
    fresh.vbo = GlBuffer::Make();
    fresh.ibo = GlBuffer::Make();
    GL(glBindVertexArray(fresh.vao.Id()));
    GL(glBindBuffer(GL_ARRAY_BUFFER, fresh.vbo.Id()));
    GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh.ibo.Id()));
    const GLsizei stride = kVertexFloats * sizeof(float);
    const int sizes[4] = {3, 3, 4, 2};
    int offset = 0;
    for (int i = 0; i < 4; ++i) {
      GL(glEnableVertexAttribArray(static_cast<GLuint>(i)));
      GL(glVertexAttribPointer(static_cast<GLuint>(i), sizes[i], GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(static_cast<uintptr_t>(offset))));
      offset += sizes[i] * static_cast<int>(sizeof(float));
    }
    GL(glBindVertexArray(0));
  }
  GpuMesh& gpu = found->second;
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
  GL(glBindVertexArray(gpu.vao.Id()));
  GL(glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo.Id()));
  GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                  data.data(), GL_STATIC_DRAW));
  GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(uint32_t)),
                  mesh->Indices().data(), GL_STATIC_DRAW));
  GL(glBindVertexArray(0));
  gpu.indexCount = static_cast<GLsizei>(mesh->Indices().size());
  gpu.valid = true;
  return &gpu;
}

namespace {
void SmoothClamped() {
  GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
  GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
  GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
  GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
}
}  // namespace

GLuint GlRenderer::AtlasTexture(const ui::FontAtlas& atlas) {
  GpuTexture& slot = gpu_->atlases[&atlas];
  if (!slot.texture) slot.texture = GlTexture::Make();
  GL(glBindTexture(GL_TEXTURE_2D, slot.texture.Id()));
  if (slot.version != atlas.Version()) {
    slot.version = atlas.Version();
    const size_t expected =
        size_t(std::max(atlas.Width(), 0)) * size_t(std::max(atlas.Height(), 0));
    GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    if (expected == 0 || atlas.Pixels().size() < expected) {
      Log::Error("The font atlas of " + std::to_string(atlas.Width()) + "x" +
                 std::to_string(atlas.Height()) + " has " + std::to_string(atlas.Pixels().size()) +
                 " bytes: text drawn blank");
      const uint8_t none = 0;
      GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &none));
    } else {
      GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED,
                      GL_UNSIGNED_BYTE, atlas.Pixels().data()));
    }
    SmoothClamped();
  }
  return slot.texture.Id();
}

GLuint GlRenderer::NamedTexture(const std::string& name) {
  auto it = gpu_->namedTextures.find(name);
  if (it != gpu_->namedTextures.end())
    return it->second ? it->second.Id() : gpu_->whiteTexture.Id();
  // Textures ship in the content's textures folder; ".png" may be left out.
  std::string path = Paths::Join(Paths::Join(Paths::ResourcesPath(), "textures"), name);
  if (Paths::FileName(path).find('.') == std::string::npos) path += ".png";
  GlTexture texture;
  if (auto image = RgbaImage::ReadPng(path)) {
    texture = GlTexture::Make();
    GL(glBindTexture(GL_TEXTURE_2D, texture.Id()));
    GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA,
                    GL_UNSIGNED_BYTE, image->Pixels().data()));
    SmoothClamped();
  } else {
    Log::Error("UI texture \"" + name + "\" not found at " + path + ": drawn in its colour alone");
  }
  const GLuint id = texture ? texture.Id() : gpu_->whiteTexture.Id();
  gpu_->namedTextures.emplace(name, std::move(texture));
  return id;
}

// ---- The frame ----

bool GlRenderer::RenderEngine(Engine& engine, Vec2Int framebuffer, Vec2 windowPoints) {
  DrawQueue& queue = queue_;
  View view;
  if (Camera* camera = Camera::Main()) {
    view.view = camera->ViewMatrix();
    view.projection = camera->ProjectionMatrix();
    view.clearColor = camera->BackgroundColor();
    const DrawQueue::CameraView seen{view.view, view.projection, static_cast<float>(framebuffer.y)};
    queue.Build(engine.Service<RenderWorld>(), camera->CullingMask(), &seen);
  } else {
    queue = DrawQueue();
  }
  engine.Service<ui::UISystem>().BuildDrawList(uiList_);
  if (skipAtRest_) {
    const uint64_t fed = engine.Service<InputState>().EventsFed();
    if (fed != inputSeen_) still_.Forget();
    inputSeen_ = fed;
    const StillFrame::Frame frame{&queue,          &uiList_,    view.projection * view.view,
                                  view.clearColor, framebuffer, windowPoints};
    if (gpu_ && still_.AtRest(frame)) return false;
    Render(queue, view, &uiList_, framebuffer, windowPoints);
    if (gpu_) still_.Keep();
    return gpu_ != nullptr;
  }
  Render(queue, view, &uiList_, framebuffer, windowPoints);
  return gpu_ != nullptr;
}

void GlRenderer::Render(const DrawQueue& queue, const View& view, const ui::DrawList* overlay,
                        Vec2Int framebuffer, Vec2 windowPoints) {
  stats_ = Stats{};
  if (!gpu_ || framebuffer.x <= 0 || framebuffer.y <= 0) return;
  const float pixelRatio =
      windowPoints.x > 0 ? static_cast<float>(framebuffer.x) / windowPoints.x : 1.0f;
  EnsureTarget(framebuffer, SamplesFor(antiAliasing_, pixelRatio, gpu_->maxSamples));
  stats_.samples = gpu_->samples;
  stats_.intoWindow = gpu_->intoWindow;
  const bool withOverlay = overlay && (passes_ & kOverlay) && !overlay->quads.empty();
  // Over a multisampled scene the overlay is drawn in the window once the
  // scene is resolved there, one sample a pixel: its shapes smooth their own
  // edges and its text is coverage from the atlas, so more samples would
  // only fill more. Into a target of one sample it goes before showing.
  const bool overlayAfterResolve = withOverlay && gpu_->samples > 0;
  // Nearly every screen has text and shapes, in stretches large and small:
  // the overlay's programs are made while the compiler is still at hand.
  if (withOverlay)
    for (const OverlayKind kind : {OverlayKind::Any, OverlayKind::Glyphs, OverlayKind::Shapes})
      OverlayProgram(kind, overlayAfterResolve);
  // A program the first frame did not need is made in the frames after it;
  // the compiler goes before the first frame's draws if none is wanted.
  WarmUpOneProgram(queue.MayDissolve(), gpu_->framesDrawn++ == 0);

  // Drop the GPU copies of meshes nobody holds any more.
  std::erase_if(gpu_->meshes, [](const auto& entry) { return entry.second.owner.expired(); });

  gpu_->resolved = false;
  gpu_->overlayPending = false;
  GL(glBindFramebuffer(GL_FRAMEBUFFER, gpu_->intoWindow ? 0 : gpu_->msaaFbo.Id()));
  GL(glViewport(0, 0, framebuffer.x, framebuffer.y));
  GL(glDisable(GL_SCISSOR_TEST));
  GL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
  GL(glDepthMask(GL_TRUE));
  GL(glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f));
  GL(glClearDepthf(1.0f));
  GL(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));

  // Upload every batch's instances at once; each draw reads its range.
  scratch_.clear();
  for (const auto& batch : queue.Batches()) {
    for (const auto& inst : batch.instances) {
      // The bottom row of a placement is always 0 0 0 1: it stays behind.
      const glm::mat4& m = inst.model;
      for (int row = 0; row < 3; ++row)
        scratch_.insert(scratch_.end(), {m[0][row], m[1][row], m[2][row], m[3][row]});
      scratch_.insert(scratch_.end(), {inst.color.r, inst.color.g, inst.color.b, inst.color.a});
      // One program for every kind of material: lit or flat, and the glow, go per instance.
      const float light = batch.shader == DrawQueue::Shader::Unlit ? 0.0f : 1.0f;
      const float glow = batch.shader == DrawQueue::Shader::Glow ? inst.params.y : 0.0f;
      scratch_.insert(scratch_.end(), {inst.params.x, light, glow});
    }
  }
  stats_.uploadedBytes += static_cast<int>(
      gpu_->instances.Fill(GL_ARRAY_BUFFER, scratch_.data(), scratch_.size() * sizeof(float)));

  // Whether the camera mirrors decides which winding faces it.
  const bool flipFaces = glm::determinant(view.projection * view.view) > 0;

  GL(glEnable(GL_DEPTH_TEST));
  GL(glDepthFunc(GL_LEQUAL));
  GL(glEnable(GL_CULL_FACE));
  GL(glCullFace(GL_BACK));
  GL(glDisable(GL_BLEND));
  if (!(passes_ & kFill)) GL(glEnable(GL_RASTERIZER_DISCARD));
  if (passes_ & kOpaque) DrawBatches(queue, view, false, flipFaces);

  GL(glDisable(GL_CULL_FACE));
  if (passes_ & kBlobs) DrawBlobs(queue, view);

  GL(glEnable(GL_BLEND));
  GL(glBlendEquation(GL_FUNC_ADD));
  GL(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
  GL(glDepthMask(GL_FALSE));
  GL(glEnable(GL_CULL_FACE));
  if (passes_ & kBlended) DrawBatches(queue, view, true, flipFaces);
  GL(glDisable(GL_CULL_FACE));
  if (passes_ & kBlended) {
    DrawSprites(queue.Sprites(), view, false);
    DrawSprites(queue.AdditiveSprites(), view, true);
  }

  GL(glDisable(GL_DEPTH_TEST));
  GL(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
  overlayRuns_.clear();
  if (withOverlay) BuildOverlay(*overlay, framebuffer, windowPoints, overlayAfterResolve);
  if (withOverlay && !overlayAfterResolve) DrawOverlayRuns();

  GL(glDisable(GL_RASTERIZER_DISCARD));
  Present(framebuffer);
  if (overlayAfterResolve) {
    GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    if (!(passes_ & kFill)) GL(glEnable(GL_RASTERIZER_DISCARD));
    DrawOverlayRuns();
    GL(glDisable(GL_RASTERIZER_DISCARD));
    // The resolved copy gets the overlay only when it is read.
    gpu_->overlayPending = true;
  }
  GL(glDisable(GL_BLEND));
  GL(glDisable(GL_SCISSOR_TEST));
  GL(glDepthMask(GL_TRUE));
  GL(glBindVertexArray(0));
  GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));

  // The blob shadows' and the particles' programs, and those made so far.
  stats_.programs = 2;
  for (const LazyProgram& made : gpu_->meshPrograms) stats_.programs += made.built ? 1 : 0;
  for (const auto& kind : gpu_->overlayPrograms)
    for (const LazyProgram& made : kind) stats_.programs += made.built ? 1 : 0;
}

GlProgram* GlRenderer::Made(LazyProgram& lazy, const GlShaderSource& source,
                            const std::string& defines, const char* leftOut) {
  if (!lazy.built && !lazy.failed) {
    std::string error;
    lazy.built = lazy.program.Build(source, defines, &error);
    lazy.failed = !lazy.built;
    gpu_->compilerReleased = false;
    if (lazy.failed) Log::Error(std::string(leftOut) + " not drawn: " + error);
  }
  return lazy.built ? &lazy.program : nullptr;
}

GlProgram* GlRenderer::MeshProgram(bool dissolving) {
  return Made(gpu_->meshPrograms[dissolving ? 1 : 0], shaders::kMesh,
              std::string("#define DISSOLVE ") + (dissolving ? "1" : "0") + "\n",
              "Meshes of that material are");
}

GlProgram* GlRenderer::OverlayProgram(OverlayKind kind, bool quadEdges) {
  const int k = static_cast<int>(kind);
  return Made(
      gpu_->overlayPrograms[k][quadEdges ? 1 : 0], shaders::kOverlay,
      "#define KIND " + std::to_string(k) + "\n#define EDGES " + (quadEdges ? "1" : "0") + "\n",
      "Overlay quads of that kind are");
}

void GlRenderer::WarmUpOneProgram(bool mayDissolve, bool firstFrame) {
  // The dissolve once something that melts is on the screen (ice, frozen
  // before it thaws), in a frame after the first: a level without it never
  // holds that program (most of a megabyte in the software driver).
  if (mayDissolve && !gpu_->meshPrograms[1].built && !gpu_->meshPrograms[1].failed) {
    if (!firstFrame) MeshProgram(true);
    return;
  }
  // Nothing wanted is left to make: the compiler's own tables (the software
  // driver's built-in functions) are freed. Let go before the first frame's
  // draws, their room takes the driver's work for those draws (the stages it
  // compiles for them) instead of more of the machine's memory. It comes
  // back, slower once (about 5 ms here), for a program made on first use or
  // after a lost context.
  if (!gpu_->compilerReleased) {
    GL(glReleaseShaderCompiler());
    gpu_->compilerReleased = true;
  }
}

void GlRenderer::DrawBatches(const DrawQueue& queue, const View& view, bool transparent,
                             bool flipFaces) {
  const glm::mat4 viewProj = view.projection * view.view;
  const auto& light = queue.Lighting();
  const Vec3 dir =
      glm::length(light.direction) > 0 ? glm::normalize(light.direction) : Vec3(0, -1, 0);
  const Vec3 eye = Vec3(glm::inverse(view.view)[3]);
  GlProgram* current = nullptr;
  // A program gets this frame's camera and light when a batch first uses it.
  auto use = [&](GlProgram& program) {
    if (&program == current) return;
    current = &program;
    program.Use();
    SetMat4(program.Uniform("uViewProj"), viewProj);
    GL(glUniform3f(program.Uniform("uLightDir"), dir.x, dir.y, dir.z));
    GL(glUniform3f(program.Uniform("uLightColor"), light.color.r, light.color.g, light.color.b));
    GL(glUniform3f(program.Uniform("uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b));
    GL(glUniform3f(program.Uniform("uEye"), eye.x, eye.y, eye.z));
  };

  size_t first = 0;  // instance index of the batch in the shared buffer
  for (const auto& batch : queue.Batches()) {
    const size_t count = batch.instances.size();
    const size_t start = first;
    first += count;
    if (batch.transparent != transparent || count == 0) continue;
    GpuMesh* gpu = Upload(batch.mesh);
    if (!gpu || gpu->indexCount == 0) continue;
    GlProgram* program = MeshProgram(batch.dissolving);
    if (!program) continue;
    use(*program);
    // A mirrored placement turns its surfaces inside out: the normals turn back.
    GL(glUniform1f(program->Uniform("uNormalSign"), batch.mirrored ? -1.0f : 1.0f));
    GL(glFrontFace((flipFaces != batch.mirrored) ? GL_CW : GL_CCW));
    GL(glBindVertexArray(gpu->vao.Id()));
    GL(glBindBuffer(GL_ARRAY_BUFFER, gpu_->instances.buffer.Id()));
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const uintptr_t base = start * stride;
    struct Attribute {
      GLuint location;
      GLint size;
      int floatOffset;
    };
    const Attribute attributes[] = {{4, 4, 0}, {5, 4, 4}, {6, 4, 8}, {7, 4, 12}, {8, 3, 16}};
    for (const auto& a : attributes) {
      GL(glEnableVertexAttribArray(a.location));
      GL(glVertexAttribPointer(
          a.location, a.size, GL_FLOAT, GL_FALSE, stride,
          reinterpret_cast<const void*>(base + a.floatOffset * sizeof(float))));
      GL(glVertexAttribDivisor(a.location, 1));
    }
    GL(glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                               static_cast<GLsizei>(count)));
    stats_.drawCalls += 1;
    stats_.triangles += static_cast<int>(gpu->indexCount / 3 * static_cast<GLsizei>(count));
    stats_.instances += static_cast<int>(count);
  }
  GL(glFrontFace(GL_CCW));
}

// ---- Blob shadows ----

void GlRenderer::DrawBlobs(const DrawQueue& queue, const View& view) {
  const auto& blobs = queue.Blobs();
  if (blobs.empty()) return;
  scratch_.clear();
  for (const auto& b : blobs)
    scratch_.insert(scratch_.end(), {b.center.x, b.center.z, b.radius, b.strength, b.reach});
  stats_.uploadedBytes += static_cast<int>(
      gpu_->blobs.Fill(GL_ARRAY_BUFFER, scratch_.data(), scratch_.size() * sizeof(float)));

  const glm::mat4 viewProj = view.projection * view.view;

  // One pass: the blending multiplies the colour under each blob by the
  // light the blob leaves, where the ground shows (the depth test hides it
  // under what stands on it); alpha stays. Two blobs that overlap darken
  // each other's part: the draw queue leaves out a blob another one covers,
  // so that is the seam between neighbours, where both are faint.
  GL(glDepthMask(GL_FALSE));
  GL(glEnable(GL_BLEND));
  GL(glBlendEquation(GL_FUNC_ADD));
  GL(glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE));
  GlProgram& shadow = gpu_->blobProgram;
  shadow.Use();
  SetMat4(shadow.Uniform("uViewProj"), viewProj);
  GL(glUniform1f(shadow.Uniform("uHeight"), DrawQueue::SHADOW_PLANE_HEIGHT));
  GL(glBindVertexArray(gpu_->blobVao.Id()));
  GL(glDrawArraysInstanced(GL_TRIANGLES, 0, kBlobVertices, static_cast<GLsizei>(blobs.size())));
  stats_.drawCalls += 1;
  stats_.triangles += static_cast<int>(blobs.size()) * (kBlobVertices / 3);
  stats_.blobs = static_cast<int>(blobs.size());

  GL(glDepthMask(GL_TRUE));
  GL(glDisable(GL_BLEND));
}

void GlRenderer::DrawSprites(const std::vector<DrawQueue::Sprite>& sprites, const View& view,
                             bool additive) {
  if (sprites.empty()) return;
  GlProgram* program = &gpu_->spriteProgram;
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
  GL(glBindBuffer(GL_ARRAY_BUFFER, gpu_->spriteBuffer.Id()));
  GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                  scratch_.data(), GL_STREAM_DRAW));
  stats_.uploadedBytes += static_cast<int>(scratch_.size() * sizeof(float));
  GL(glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA));
  program->Use();
  SetMat4(program->Uniform("uViewProj"), view.projection * view.view);
  // The camera's right and up in the world: the first two rows of the view.
  const glm::mat4& v = view.view;
  const Vec3 right = glm::normalize(Vec3(v[0][0], v[1][0], v[2][0]));
  const Vec3 up = glm::normalize(Vec3(v[0][1], v[1][1], v[2][1]));
  GL(glUniform3f(program->Uniform("uRight"), right.x, right.y, right.z));
  GL(glUniform3f(program->Uniform("uUp"), up.x, up.y, up.z));
  GL(glBindVertexArray(gpu_->spriteVao.Id()));
  GL(glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(sprites.size())));
  stats_.drawCalls += 1;
  stats_.triangles += static_cast<int>(sprites.size()) * 2;
  stats_.sprites += static_cast<int>(sprites.size());
  GL(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
}

// ---- The UI overlay ----

GlRenderer::OverlayKind GlRenderer::KindOf(const ui::DrawList::Quad& quad) {
  if (quad.texture == ui::DrawList::FONT_ATLAS)
    return quad.shape == ui::DrawList::Shape::Rectangle && quad.outlineWidth <= 0
               ? OverlayKind::Glyphs
               : OverlayKind::Any;
  return quad.texture < 0 ? OverlayKind::Shapes : OverlayKind::Any;
}

void GlRenderer::BuildOverlay(const ui::DrawList& overlay, Vec2Int framebuffer, Vec2 windowPoints,
                              bool quadEdges) {
  const auto& quads = overlay.quads;
  if (quads.empty() || windowPoints.x <= 0 || windowPoints.y <= 0) return;
  const Vec2 scale(static_cast<float>(framebuffer.x) / windowPoints.x,
                   static_cast<float>(framebuffer.y) / windowPoints.y);
  scratch_.clear();
  std::vector<uint32_t>& indices = overlayIndices_;
  std::vector<size_t>& firstIndex = overlayFirstIndex_;  // per quad, and where the last one ends
  indices.clear();
  firstIndex.clear();
  double covered = 0;  // in window points
  for (const auto& q : quads) {
    firstIndex.push_back(indices.size());
    const Vec4 c = q.color;
    const Vec2 half(q.rect.width * 0.5f, q.rect.height * 0.5f);
    const float shape = static_cast<float>(static_cast<int>(q.shape));
    const float mode = q.texture == ui::DrawList::FONT_ATLAS ? 1.0f : q.texture >= 0 ? 2.0f : 0.0f;
    // Over a multisampled scene, text and shapes with smoothed edges reach a
    // pixel past their quad (the atlas leaves an empty pixel round each
    // glyph), and the shader shades a pixel across the quad's side by the
    // share of it the quad covers, as the scene's samples did when the
    // overlay was drawn with them: the text looks as it did. Plain boxes and
    // images keep their hard edges, so that panels meet without seams.
    const bool hard =
        q.shape == ui::DrawList::Shape::Rectangle && q.outlineWidth <= 0 && mode != 1.0f;
    const Vec2 past = !quadEdges || hard || q.rect.width <= 0 || q.rect.height <= 0
                          ? Vec2(0.0f)
                          : Vec2(1.0f / (scale.x * q.rect.width), 1.0f / (scale.y * q.rect.height));
    // A piece of the quad, `from` and `to` its corners as shares of the quad
    // (0 0 bottom-left): the shape's distance field is the whole quad's.
    auto piece = [&](Vec2 from, Vec2 to) {
      const uint32_t b = static_cast<uint32_t>(scratch_.size() / kOverlayFloats);
      // The quad's own sides reach past it; a side between two pieces does not.
      if (from.x == 0) from.x = -past.x;
      if (from.y == 0) from.y = -past.y;
      if (to.x == 1) to.x = 1 + past.x;
      if (to.y == 1) to.y = 1 + past.y;
      // Corners bottom-left, bottom-right, top-right, top-left; uv v = 0 is the top.
      const Vec2 corners[4] = {{from.x, from.y}, {to.x, from.y}, {to.x, to.y}, {from.x, to.y}};
      for (const Vec2 k : corners) {
        const float u = Between(q.uv.x, q.uv.z, k.x), v = Between(q.uv.w, q.uv.y, k.y);
        const float lx = (k.x * 2 - 1) * half.x, ly = (k.y * 2 - 1) * half.y;
        scratch_.insert(
            scratch_.end(),
            {q.rect.xMin + k.x * q.rect.width, q.rect.yMin + k.y * q.rect.height, u, v, c.r, c.g,
             c.b, c.a, lx, ly, half.x, half.y, q.cornerRadius, q.outlineWidth, shape, mode});
      }
      indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
      covered += (to.x - from.x) * q.rect.width * (to.y - from.y) * q.rect.height;
    };
    // An outline of a plain or rounded box shows nothing inside its ring:
    // only the four pieces around a middle it cannot reach are drawn. That
    // middle keeps the edge's smoothing (a pixel) and the outline's width
    // from every side, and the corners' radius from the shorter sides, where
    // they curve (for a pill, all of its round ends).
    const float reach = q.outlineWidth + 2.0f / std::min(scale.x, scale.y);
    const bool wide = q.rect.width >= q.rect.height;
    const float bandX = wide ? std::max(q.cornerRadius, reach) : reach;
    const float bandY = wide ? reach : std::max(q.cornerRadius, reach);
    const bool ring = q.outlineWidth > 0 && mode == 0 && q.shape != ui::DrawList::Shape::Circle &&
                      q.rect.width > 2 * bandX && q.rect.height > 2 * bandY;
    if (!ring) {
      piece({0, 0}, {1, 1});
      continue;
    }
    const float bx = bandX / q.rect.width, by = bandY / q.rect.height;
    piece({0, 0}, {1, by});
    piece({0, 1 - by}, {1, 1});
    piece({0, by}, {bx, 1 - by});
    piece({1 - bx, by}, {1, 1 - by});
  }
  firstIndex.push_back(indices.size());
  GL(glBindVertexArray(gpu_->overlayVao.Id()));
  stats_.uploadedBytes += static_cast<int>(gpu_->overlayVertices.Fill(
      GL_ARRAY_BUFFER, scratch_.data(), scratch_.size() * sizeof(float)));
  stats_.uploadedBytes += static_cast<int>(gpu_->overlayIndices.Fill(
      GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(uint32_t)));
  GL(glBindVertexArray(0));
  overlayScreen_ = windowPoints;
  overlayQuadEdges_ = quadEdges;
  // Text and plain shapes share a draw, and read the atlas (shapes ignore it).
  const GLuint atlas = overlay.atlas ? AtlasTexture(*overlay.atlas) : gpu_->whiteTexture.Id();

  // Each quad's kind; a stretch of quads of one kind that covers too few
  // pixels to pay for a draw of its own goes with its neighbours, drawn by
  // the whole program.
  std::vector<OverlayKind>& kinds = overlayKinds_;
  kinds.clear();
  for (const auto& q : quads) kinds.push_back(KindOf(q));
  for (size_t from = 0; from < quads.size();) {
    size_t to = from;
    double pixels = 0;
    for (; to < quads.size() && kinds[to] == kinds[from]; ++to)
      pixels +=
          static_cast<double>(quads[to].rect.width * quads[to].rect.height) * scale.x * scale.y;
    if (pixels < kPixelsForAKindOfQuad)
      std::fill(kinds.begin() + static_cast<std::ptrdiff_t>(from),
                kinds.begin() + static_cast<std::ptrdiff_t>(to), OverlayKind::Any);
    from = to;
  }

  // Runs of quads of the same kind, texture and clip are one draw.
  auto sameClip = [](const ui::DrawList::Quad& a, const ui::DrawList::Quad& b) {
    return a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
  };
  size_t start = 0;
  while (start < quads.size()) {
    const auto& q = quads[start];
    const int texture = q.texture >= 0 ? q.texture : ui::DrawList::NO_TEXTURE;
    const OverlayKind kind = kinds[start];
    size_t end = start + 1;
    while (end < quads.size() && sameClip(quads[end], q) &&
           (quads[end].texture >= 0 ? quads[end].texture : ui::DrawList::NO_TEXTURE) == texture &&
           kinds[end] == kind)
      ++end;
    OverlayRun run;
    run.kind = kind;
    if (q.clipped) {
      run.clipped = true;
      run.clip = {static_cast<GLint>(std::floor(q.clip.xMin * scale.x)),
                  static_cast<GLint>(std::floor(q.clip.yMin * scale.y)),
                  static_cast<GLint>(std::max(0.0f, q.clip.width * scale.x + 0.5f)),
                  static_cast<GLint>(std::max(0.0f, q.clip.height * scale.y + 0.5f))};
    }
    GLuint id = atlas;
    if (texture >= 0) {
      id = gpu_->whiteTexture.Id();
      if (static_cast<size_t>(texture) < overlay.textures.size()) {
        id = NamedTexture(overlay.textures[static_cast<size_t>(texture)]);
      } else {
        static std::set<int> reported;
        if (reported.insert(texture).second)
          Log::Error("UI quad names texture " + std::to_string(texture) + " of " +
                     std::to_string(overlay.textures.size()) + ": drawn in its colour alone");
      }
    }
    run.texture = id;
    run.first = firstIndex[start];
    run.count = firstIndex[end] - firstIndex[start];
    overlayRuns_.push_back(run);
    stats_.drawCalls += 1;
    stats_.triangles += static_cast<int>(run.count / 3);
    start = end;
  }
  stats_.overlayQuads = static_cast<int>(quads.size());
  stats_.overlayPixels = static_cast<int>(covered * scale.x * scale.y);
}

void GlRenderer::DrawOverlayRuns() {
  if (overlayRuns_.empty()) return;
  GL(glDisable(GL_DEPTH_TEST));
  GL(glEnable(GL_BLEND));
  GL(glBlendEquation(GL_FUNC_ADD));
  GL(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
  GL(glBindVertexArray(gpu_->overlayVao.Id()));
  GL(glActiveTexture(GL_TEXTURE0));
  GlProgram* current = nullptr;
  for (const OverlayRun& run : overlayRuns_) {
    GlProgram* program = OverlayProgram(run.kind, overlayQuadEdges_);
    if (!program) continue;
    if (program != current) {
      current = program;
      program->Use();
      GL(glUniform2f(program->Uniform("uScreen"), overlayScreen_.x, overlayScreen_.y));
      GL(glUniform1i(program->Uniform("uTexture"), 0));
    }
    if (run.clipped) {
      GL(glEnable(GL_SCISSOR_TEST));
      GL(glScissor(run.clip[0], run.clip[1], run.clip[2], run.clip[3]));
    } else {
      GL(glDisable(GL_SCISSOR_TEST));
    }
    GL(glBindTexture(GL_TEXTURE_2D, run.texture));
    GL(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                      reinterpret_cast<const void*>(run.first * sizeof(uint32_t))));
  }
  GL(glDisable(GL_SCISSOR_TEST));
  GL(glBindVertexArray(0));
}

// ---- Presenting ----

bool GlRenderer::PresentsDirectly(int targetSamples, bool targetAlpha, const WindowBuffer& window) {
  // A blit cannot write samples, and one that resolves them cannot change
  // the format: the target is RGBA8, or RGB8 without alpha.
  if (window.samples > 0) return false;
  if (targetSamples == 0) return true;
  return window.red == 8 && window.green == 8 && window.blue == 8 &&
         window.alpha == (targetAlpha ? 8 : 0);
}

namespace {

// The window's colour buffer as the driver describes it.
GlRenderer::WindowBuffer WindowColourBuffer() {
  GlRenderer::WindowBuffer window;
  GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
  GL(glGetIntegerv(GL_SAMPLES, &window.samples));
  const std::pair<GLenum, int*> sizes[] = {{GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &window.red},
                                           {GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, &window.green},
                                           {GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, &window.blue},
                                           {GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &window.alpha}};
  for (const auto& [name, bits] : sizes)
    GL(glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_BACK, name, bits));
  return window;
}

}  // namespace

void GlRenderer::Present(Vec2Int size) {
  Gpu& gpu = *gpu_;
  if (gpu.intoWindow) return;  // the frame is in the window already
  // Straight from the frame's target into the window where the window's
  // buffer allows it, through the resolved copy where it does not (a browser
  // warns in its console of every refused blit, so none is tried).
  if (gpu.directPresent == Gpu::Direct::Unknown)
    gpu.directPresent = PresentsDirectly(gpu.samples, window_.alpha, WindowColourBuffer())
                            ? Gpu::Direct::Yes
                            : Gpu::Direct::No;
  if (gpu.directPresent == Gpu::Direct::Yes) {
    GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.msaaFbo.Id()));
    GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
    GL(glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST));
    GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    return;
  }
  Resolve(size);
  GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.resolveFbo.Id()));
  GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
  GL(glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST));
  GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
}

void GlRenderer::Resolve(Vec2Int size) {
  Gpu& gpu = *gpu_;
  if (gpu.resolved || gpu.intoWindow) return;
  // Made on the first screenshot (or for a window that cannot take the
  // frame's target directly): most runs never need its memory.
  if (!gpu.resolveFbo) {
    gpu.resolveFbo = GlFramebuffer::Make();
    gpu.resolveColor = GlRenderbuffer::Make();
    GL(glBindRenderbuffer(GL_RENDERBUFFER, gpu.resolveColor.Id()));
    GL(glRenderbufferStorage(GL_RENDERBUFFER, ColorFormat(), size.x, size.y));
    GL(glBindFramebuffer(GL_FRAMEBUFFER, gpu.resolveFbo.Id()));
    GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 gpu.resolveColor.Id()));
  }
  GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.msaaFbo.Id()));
  GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu.resolveFbo.Id()));
  GL(glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST));
  GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  gpu.resolved = true;
}

RgbaImage GlRenderer::ReadPixels() {
  if (!gpu_ || gpu_->targetSize.x <= 0 || gpu_->targetSize.y <= 0) return RgbaImage();
  const Vec2Int size = gpu_->targetSize;
  // A frame shown straight from the frame's target is resolved only now.
  if (!gpu_->intoWindow) Resolve(size);
  if (gpu_->overlayPending) {
    // The overlay went into the window after the scene: the same draws again
    // on the resolved copy, which then holds the frame as it was shown.
    gpu_->overlayPending = false;
    GL(glBindFramebuffer(GL_FRAMEBUFFER, gpu_->resolveFbo.Id()));
    GL(glViewport(0, 0, size.x, size.y));
    if (!(passes_ & kFill)) GL(glEnable(GL_RASTERIZER_DISCARD));
    DrawOverlayRuns();
    GL(glDisable(GL_RASTERIZER_DISCARD));
    GL(glDisable(GL_BLEND));
    GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  }
  RgbaImage image(size.x, size.y);
  GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->intoWindow ? 0 : gpu_->resolveFbo.Id()));
  GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
  GL(glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels().data()));
  GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, 0));
  image.FlipVertically();
  auto& px = image.Pixels();
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return image;
}

}  // namespace engine
