#pragma once
// Draws a frame with OpenGL ES 3.0 (the same GLSL ES 3.00 runs in WebGL2):
// the mesh batches of a draw queue, instanced, lit by one directional light
// with ambient in a soft half-lambert look ("lit"), flat ("unlit") or with an
// emissive lift ("glow"); the "_Erode" dissolve with a bright edge; soft blob
// shadows on the ground; particles as camera-facing sprites; then the overlay
// (the UI toolkit's draw list, in window points) on top, at one sample a pixel
// (over a multisampled scene, in the window once the scene is resolved
// there). It renders into its own framebuffer, shows it in the window, and
// can read it back as a picture (or draws straight into the window's, see
// WindowFramebuffer).
// That framebuffer is anti-aliased by the pixel ratio (the framebuffer's
// pixels over the window's points): 4x multisampled below 2, where a pixel
// is big enough for the steps along an edge to show, and one sample a pixel
// from 2 on, where they are too small to see and the samples would cost most
// of the frame's fill. Needs a current context.
#include <GLES3/gl3.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/GlProgram.h"
#include "platform/render/AntiAliasing.h"
#include "platform/render/DrawQueue.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/StillFrame.h"
#include "platform/ui/DrawList.h"

namespace engine {

class Engine;

class GlRenderer {
 public:
  struct View {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Vec4 clearColor{0.19f, 0.3f, 0.47f, 1.0f};
  };
  struct Stats {
    int drawCalls = 0;
    int triangles = 0;  // every draw's, instances and full-screen passes included
    int instances = 0;
    int blobs = 0;
    int sprites = 0;
    int overlayQuads = 0;
    int overlayPixels = 0;  // the framebuffer pixels its quads cover, layers counted each
    // Per-frame data sent to the GPU (instances, blobs, particles, UI
    // quads); what is the same as the last frame's stays where it is.
    int uploadedBytes = 0;
    // Shader programs made so far (each keeps memory in the driver).
    int programs = 0;
    // Samples per pixel of the frame's target (0: no multisampling).
    int samples = 0;
    // Drawn straight into the window's framebuffer (see WindowFramebuffer).
    bool intoWindow = false;
  };

  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // What the window's own framebuffer (the one shown) offers. With a depth
  // buffer, a frame of one sample a pixel is drawn straight into it: no
  // target of the renderer's own, no copy into the window. Without alpha, the
  // renderer's target has none either, so a multisampled one resolves
  // straight into the window (a resolving blit needs the same format).
  struct WindowFramebuffer {
    bool depth = false;
    bool alpha = true;
  };

  // Compiles the shaders and makes the buffers. False with the reason.
  bool Init(std::string* error);
  // Set before the first frame (a change makes the target again).
  void SetWindowFramebuffer(WindowFramebuffer window);
  // How the frame is anti-aliased: by the pixel ratio, or forced either way.
  void SetAntiAliasing(AntiAliasing mode) { antiAliasing_ = mode; }
  AntiAliasing GetAntiAliasing() const { return antiAliasing_; }
  // Samples per pixel for a frame of `pixelRatio` framebuffer pixels a window
  // point, when the driver takes at most `maxSamples` (0: no multisampling).
  static int SamplesFor(AntiAliasing mode, float pixelRatio, int maxSamples);
  // The window's colour buffer: samples (0: one a pixel) and bits per channel.
  struct WindowBuffer {
    int samples = 0;
    int red = 0, green = 0, blue = 0, alpha = 0;
  };
  // Whether a frame's target of `targetSamples` (RGBA8, or RGB8 without
  // `targetAlpha`) is shown in one blit into `window`, rather than resolved
  // into a copy first.
  static bool PresentsDirectly(int targetSamples, bool targetAlpha, const WindowBuffer& window);

  // Lets go of every GPU object: before the context goes away, or after it
  // was lost (a browser may take it). Init makes them again; meshes, the font
  // atlas and textures upload again when next drawn.
  void Release();
  bool Ready() const { return gpu_ != nullptr; }

  // The engine's scenes from Camera::Main() (only the clear colour and the
  // overlay without one), at `framebuffer` pixels for a screen of
  // `windowPoints`; then shown in the window's framebuffer. False when the
  // frame was at rest and left out (see SetSkipFramesAtRest): nothing was
  // drawn, and the window's picture is still the one to show.
  bool RenderEngine(Engine& engine, Vec2Int framebuffer, Vec2 windowPoints);

  // Whether RenderEngine leaves out a frame that looks like the last one
  // drawn (see StillFrame): the windowed loops turn it on; off, every frame
  // is drawn. Any input the engine was fed, a new size and a context made
  // again draw the next frame whatever it shows.
  void SetSkipFramesAtRest(bool skip) { skipAtRest_ = skip; }
  // The next frame is drawn whatever it shows (the window was exposed).
  void RedrawNext() { still_.Forget(); }
  void Render(const DrawQueue& queue, const View& view, const ui::DrawList* overlay,
              Vec2Int framebuffer, Vec2 windowPoints);

  // The last frame rendered, top row first, fully opaque. A frame drawn
  // straight into the window is read from it, so only until the window shows
  // it (a browser may clear the canvas after that).
  RgbaImage ReadPixels();
  const Stats& LastStats() const { return stats_; }

  // The parts of a frame, which a bench may leave out to see what each costs
  // (a game draws them all). Without kFill every draw still sends and shades
  // its corners, and the triangles are dropped before a pixel is touched.
  enum Passes : unsigned {
    kOpaque = 1,
    kBlobs = 2,
    kBlended = 4,  // see-through meshes and the particles
    kOverlay = 8,
    kFill = 16,
    kAllPasses = 31,
  };
  void SetPasses(unsigned passes) { passes_ = passes; }

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct Gpu;
  struct LazyProgram;
  struct Stream;
  void EnsureTarget(Vec2Int size, int samples);
  // Made on first use; null (reported once) when it does not build.
  GlProgram* Made(LazyProgram& lazy, const GlShaderSource& source, const std::string& defines,
                  const char* leftOut);
  GlProgram* MeshProgram(bool dissolving);
  // What an overlay quad needs of its program: glyphs read the atlas and
  // nothing else, shapes are cut by their distance field and read nothing;
  // any other (an image, an outlined glyph, a few quads between larger
  // stretches) the whole of it.
  enum class OverlayKind { Any = 0, Glyphs = 1, Shapes = 2 };
  static constexpr int kOverlayKinds = 3;
  static OverlayKind KindOf(const ui::DrawList::Quad& quad);
  GlProgram* OverlayProgram(OverlayKind kind, bool quadEdges);
  // One program a frame after the first, so that none the game needs is
  // compiled in play; then the driver's compiler is let go.
  void WarmUpOneProgram(bool mayDissolve, bool firstFrame);
  GpuMesh* Upload(const MeshRef& mesh);
  // The atlas and named textures of the UI (white when a name cannot be loaded).
  GLuint AtlasTexture(const ui::FontAtlas& atlas);
  GLuint NamedTexture(const std::string& name);
  void DrawBatches(const DrawQueue& queue, const View& view, bool transparent, bool flipFaces);
  void DrawBlobs(const DrawQueue& queue, const View& view);
  void DrawSprites(const std::vector<DrawQueue::Sprite>& sprites, const View& view, bool additive);
  // The overlay's quads sent to the GPU, and its draws (runs of quads of one
  // texture and clip) kept in overlayRuns_. `quadEdges`: over a multisampled
  // scene, pixels across a quad's sides are shaded by the share of them it
  // covers (see the definition).
  void BuildOverlay(const ui::DrawList& overlay, Vec2Int framebuffer, Vec2 windowPoints,
                    bool quadEdges);
  // The kept draws into the bound framebuffer: the frame's, or later the
  // resolved copy's when it is read.
  void DrawOverlayRuns();
  void Present(Vec2Int size);
  // The anti-aliased target into its resolved copy, once a frame.
  void Resolve(Vec2Int size);
  // The frame target's colour: like the window's, so that it resolves into it.
  GLenum ColorFormat() const { return window_.alpha ? GL_RGBA8 : GL_RGB8; }

  std::unique_ptr<Gpu> gpu_;  // null until Init, and after Release
  std::vector<float> scratch_;
  // The overlay's indices, and where each of its quads' start (kept, like
  // scratch_, so that a frame allocates none).
  std::vector<uint32_t> overlayIndices_;
  std::vector<size_t> overlayFirstIndex_;
  std::vector<OverlayKind> overlayKinds_;  // of each quad, as drawn
  struct OverlayRun {
    OverlayKind kind = OverlayKind::Any;
    GLuint texture = 0;
    bool clipped = false;
    std::array<GLint, 4> clip{};  // the scissor box in framebuffer pixels
    size_t first = 0, count = 0;  // indices
  };
  std::vector<OverlayRun> overlayRuns_;
  Vec2 overlayScreen_{0.0f};
  bool overlayQuadEdges_ = false;
  DrawQueue queue_;
  ui::DrawList uiList_;
  Stats stats_;
  unsigned passes_ = kAllPasses;
  bool skipAtRest_ = false;
  StillFrame still_;
  uint64_t inputSeen_ = 0;  // the engine's input events when the last frame was drawn
  AntiAliasing antiAliasing_ = AntiAliasing::ByPixelRatio;
  WindowFramebuffer window_;
};

}  // namespace engine
