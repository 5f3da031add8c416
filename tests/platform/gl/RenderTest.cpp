// The renderer in a window on a real display (Xvfb when there is none): a lit
// scene of known colours with a blob shadow, a dissolving block, particles and
// overlay quads rendered to a PNG and read back; anti-aliasing chosen by the
// pixel ratio; the renderer letting go of its GPU objects and making them
// again (a lost context); GL objects owned once; GL errors named with their
// call. The window and the main loop themselves: tests/platform/desktop.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/desktop/GlWindow.h"
#include "platform/gl/GlCheck.h"
#include "platform/gl/GlContextWatch.h"
#include "platform/gl/GlHandle.h"
#include "platform/gl/GlRenderer.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawQueue.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderWorld.h"
#include "platform/storage/Paths.h"
#include "platform/ui/FontLibrary.h"
#include "support/WindowSceneTest.h"
#include "support/XvfbRerun.h"

using namespace engine;

namespace {

constexpr const char* kChildFlag = "TAPFORT_RENDER_UNDER_XVFB";

#define REQUIRE_WINDOW(w, h) TESTSUPPORT_REQUIRE_WINDOW(kChildFlag, w, h)
#define REQUIRE_DISPLAY() TESTSUPPORT_REQUIRE_DISPLAY(kChildFlag, "render_")

// Where a world point lands in the picture (row 0 at the top).
glm::ivec2 PixelOf(const Camera& camera, const RgbaImage& image, Vec3 world) {
  Vec3 s = camera.WorldToScreenPoint(world);
  float scale = static_cast<float>(image.Width()) / static_cast<float>(camera.PixelWidth());
  return {static_cast<int>(s.x * scale), image.Height() - 1 - static_cast<int>(s.y * scale)};
}

bool Dominant(Vec4 c, int channel) {
  for (int i = 0; i < 3; ++i)
    if (i != channel && c[i] > c[channel] * 0.6f) return false;
  return c[channel] > 0.35f;
}

class RenderTest : public testsupport::WindowSceneTest {
 protected:
  // The built scene three frames in, and `renderer` ready to draw it.
  void StartScene(GlRenderer& renderer) {
    BuildScene();
    for (int i = 0; i < 3; ++i) engine_.Tick(1.0 / 60);
    std::string error;
    ASSERT_TRUE(renderer.Init(&error)) << error;
  }

  // The built scene as `renderer` draws it now.
  RgbaImage Draw(GlRenderer& renderer) {
    DrawQueue queue;
    queue.Build(engine_.Service<RenderWorld>(), camera_->CullingMask());
    GlRenderer::View view{camera_->ViewMatrix(), camera_->ProjectionMatrix(),
                          camera_->BackgroundColor()};
    renderer.Render(queue, view, nullptr, window_.FramebufferSize(), Vec2(window_.WindowSize()));
    return renderer.ReadPixels();
  }
};

TEST_F(RenderTest, LitSceneWithShadowDissolveParticlesAndOverlay) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(360, 540);
  BuildScene();
  GlRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(&error)) << error;

  // Overlay, in window points from the bottom-left: a bar along the bottom,
  // a glyph from the UI's font atlas at the top-left, a circle at the top-right.
  ui::DrawList overlay;
  ui::DrawList::Quad bar;
  bar.rect = ui::Rect{0, 0, 360, 30};
  bar.color = Vec4(1, 0, 1, 1);
  overlay.quads.push_back(bar);
  auto& fonts = engine_.Service<ui::FontLibrary>();
  const ui::FontAtlas::Glyph g = fonts.Atlas().Get(fonts.Default(), U'W', 64);
  ASSERT_GT(g.width, 0);
  ui::DrawList::Quad glyph;
  glyph.rect = ui::Rect{10, 470, 60, 60};
  glyph.color = Vec4(1, 1, 0, 1);
  glyph.texture = ui::DrawList::FONT_ATLAS;
  const float aw = float(fonts.Atlas().Width()), ah = float(fonts.Atlas().Height());
  glyph.uv = Vec4(g.x / aw, g.y / ah, (g.x + g.width) / aw, (g.y + g.height) / ah);
  overlay.quads.push_back(glyph);
  overlay.atlas = &fonts.Atlas();
  ui::DrawList::Quad dot;
  dot.rect = ui::Rect{290, 470, 60, 60};
  dot.color = Vec4(0, 1, 1, 1);
  dot.shape = ui::DrawList::Shape::Circle;
  overlay.quads.push_back(dot);

  for (int i = 0; i < 3; ++i) engine_.Tick(1.0 / 60);
  const Vec2Int fb = window_.FramebufferSize();
  DrawQueue queue;
  queue.Build(engine_.Service<RenderWorld>(), camera_->CullingMask());
  GlRenderer::View view{camera_->ViewMatrix(), camera_->ProjectionMatrix(),
                        camera_->BackgroundColor()};
  renderer.Render(queue, view, &overlay, fb, Vec2(window_.WindowSize()));
  window_.SwapBuffers();
  EXPECT_EQ(renderer.LastStats().sprites, 40);
  EXPECT_EQ(renderer.LastStats().blobs, 2);
  EXPECT_EQ(renderer.LastStats().overlayQuads, 3);
  EXPECT_EQ(renderer.LastStats().instances, 7);

  const std::string path = std::string(TAPFORT_BUILD_DIR) + "/render_scene.png";
  ASSERT_TRUE(renderer.ReadPixels().WritePng(path));
  auto read = RgbaImage::ReadPng(path);
  ASSERT_TRUE(read.has_value());
  const RgbaImage& img = *read;
  ASSERT_EQ(img.Width(), fb.x);
  ASSERT_EQ(img.Height(), fb.y);

  // Not blank: many different colours.
  std::set<uint32_t> colours;
  for (int y = 0; y < img.Height(); y += 3)
    for (int x = 0; x < img.Width(); x += 3) {
      Vec4 c = img.At(x, y);
      colours.insert(uint32_t(c.r * 31) << 10 | uint32_t(c.g * 31) << 5 | uint32_t(c.b * 31));
    }
  EXPECT_GT(colours.size(), 40u);

  // Each primitive shows its colour where the camera says it is (left stays left).
  auto at = [&](Vec3 w) {
    auto p = PixelOf(*camera_, img, w);
    return img.At(p.x, p.y);
  };
  EXPECT_TRUE(Dominant(at(Vec3(-2.5f, 0.5f, 0)), 0)) << "red cube";
  EXPECT_TRUE(Dominant(at(Vec3(0, 0.6f, 0)), 1)) << "green sphere";
  EXPECT_TRUE(Dominant(at(Vec3(2.5f, 1, 0)), 2)) << "blue capsule";
  const Vec4 lit = at(Vec3(-2.5f, 1.0f, 0));       // the cube's top, facing the sun
  const Vec4 side = at(Vec3(-2.5f, 0.3f, -0.5f));  // its side, turned away
  EXPECT_GT(lit.r, side.r) << "the light shades the faces";

  // The blob under the floating ball darkens the ground, fading outwards.
  const float ground = glm::dot(Vec3(at(Vec3(2.2f, 0, -2.5f))), Vec3(1));
  const float centre = glm::dot(Vec3(at(Vec3(0, 0, -2.5f))), Vec3(1));
  const float rim = glm::dot(Vec3(at(Vec3(0.75f, 0, -2.5f))), Vec3(1));
  EXPECT_LT(centre, ground * 0.8f);
  EXPECT_GT(rim, centre);
  EXPECT_LT(rim, ground);

  // The dissolving block is partly gone: fewer ice-coloured pixels than its
  // whole twin, and the ground shows through; the rest is still there.
  struct Counts {
    float ice, ground;
  };
  auto count = [&](Vec3 centreWorld) {
    auto lo = PixelOf(*camera_, img, centreWorld + Vec3(0.7f, 0.7f, -0.75f));
    auto hi = PixelOf(*camera_, img, centreWorld + Vec3(-0.7f, -0.7f, -0.75f));
    int ice = 0, ground = 0, total = 0;
    for (int y = std::min(lo.y, hi.y); y <= std::max(lo.y, hi.y); ++y)
      for (int x = std::min(lo.x, hi.x); x <= std::max(lo.x, hi.x); ++x, ++total) {
        Vec4 c = img.At(x, y);
        if (c.b > 0.45f && c.b > c.r * 1.12f && c.g > c.r) ++ice;
        if (c.r > 0.4f && c.r > c.b * 1.05f && c.g > c.b) ++ground;
      }
    return total > 0 ? Counts{float(ice) / total, float(ground) / total} : Counts{0, 0};
  };
  const Counts whole = count(Vec3(-1.6f, 0.75f, 3.5f));
  const Counts melting = count(Vec3(1.6f, 0.75f, 3.5f));
  EXPECT_GT(whole.ice, 0.6f);
  EXPECT_LT(melting.ice, whole.ice * 0.8f);
  EXPECT_GT(melting.ice, whole.ice * 0.15f);
  EXPECT_GT(melting.ground, whole.ground + 0.15f) << "the ground shows through the holes";

  // Overlay on top, the right way up.
  Vec4 under = img.At(img.Width() / 2, img.Height() - 5);
  EXPECT_GT(under.r, 0.9f);
  EXPECT_LT(under.g, 0.1f);
  EXPECT_GT(under.b, 0.9f);
  const float s = float(fb.x) / 360.0f;
  // Rect of points (origin bottom-left) → share of pixels that pass.
  auto share = [&](ui::Rect r, auto&& pass) {
    int hit = 0, total = 0;
    for (int y = int((540 - r.yMax()) * s); y < int((540 - r.yMin) * s); ++y)
      for (int x = int(r.xMin * s); x < int(r.xMax() * s); ++x, ++total)
        hit += pass(img.At(x, y)) ? 1 : 0;
    return float(hit) / float(std::max(total, 1));
  };
  auto yellow = [](Vec4 c) { return c.r > 0.8f && c.g > 0.8f && c.b < 0.2f; };
  auto cyan = [](Vec4 c) { return c.r < 0.2f && c.g > 0.8f && c.b > 0.8f; };
  const float ink = share(glyph.rect, yellow);
  EXPECT_GT(ink, 0.15f) << "the glyph's strokes";
  EXPECT_LT(ink, 0.85f) << "and the gaps between them";
  EXPECT_NEAR(share(dot.rect, cyan), 3.14159f / 4, 0.05f) << "a circle fills pi/4 of its square";
  EXPECT_GT(share(ui::Rect{305, 485, 30, 30}, cyan), 0.99f);
}

// Anti-aliasing by pixel ratio: a flat red cube, turned, on black, drawn at
// the same pixels for a screen of fewer points. Multisampled, its edges hold
// pixels between red and black; at one sample a pixel every pixel is one or
// the other. Below ratio 2 the frame is multisampled, from 2 on it is not,
// unless the setting forces it either way. Each picture is written beside
// the tests.
TEST_F(RenderTest, TheFrameIsAntiAliasedBelowPixelRatioTwoUnlessForced) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(360, 480);
  engine_.Scenes().Register("Edges", [](Scene&) {});
  engine_.Scenes().LoadSceneNow("Edges");
  GameObject* cam = scene().CreateObject("Main Camera");
  cam->SetTag(Camera::MAIN_CAMERA_TAG);
  cam->transform().SetPosition(Vec3(0, 0, -6));
  cam->transform().SetRotation(LookRotation(Vec3(0, 0, 1)));
  camera_ = cam->AddComponent<Camera>();
  camera_->SetBackgroundColor(Vec4(0, 0, 0, 1));
  GameObject* cube = scene().CreateObject("Flat cube");
  cube->transform().SetRotation(glm::angleAxis(0.5f, glm::normalize(Vec3(0.3f, 0.4f, 1))));
  cube->transform().SetLocalScale(Vec3(2.5f));
  cube->AddComponent<MeshRenderer>(Primitives::Shared(PrimitiveType::Cube),
                                   std::make_shared<Material>("Flat", Vec4(1, 0, 0, 1), "unlit"));
  engine_.Tick(1.0 / 60);
  GlRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(&error)) << error;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const int multisampled = std::min(maxSamples, 4);

  struct Case {
    const char* name;
    float ratio;
    AntiAliasing mode;
    bool smooth;
  };
  const Case cases[] = {
      {"ratio1", 1.0f, AntiAliasing::ByPixelRatio, true},
      {"ratio1_5", 1.5f, AntiAliasing::ByPixelRatio, true},
      {"ratio2", 2.0f, AntiAliasing::ByPixelRatio, false},
      {"ratio3", 3.0f, AntiAliasing::ByPixelRatio, false},
      {"ratio1_forced_off", 1.0f, AntiAliasing::Off, false},
      {"ratio3_forced_on", 3.0f, AntiAliasing::On, true},
  };
  const Vec2Int fb = window_.FramebufferSize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renderer.SetAntiAliasing(c.mode);
    DrawQueue queue;
    queue.Build(engine_.Service<RenderWorld>(), camera_->CullingMask());
    const GlRenderer::View view{camera_->ViewMatrix(), camera_->ProjectionMatrix(),
                                camera_->BackgroundColor()};
    renderer.Render(queue, view, nullptr, fb, Vec2(fb) / c.ratio);
    EXPECT_EQ(renderer.LastStats().samples, c.smooth ? multisampled : 0);
    const RgbaImage img = renderer.ReadPixels();
    ASSERT_EQ(img.Width(), fb.x);
    img.WritePng(std::string(TAPFORT_BUILD_DIR) + "/render_aa_" + c.name + ".png");
    int red = 0, between = 0;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) {
        const Vec4 p = img.At(x, y);
        ASSERT_LT(p.g + p.b, 0.02f) << "red, black, or a mix of the two";
        red += p.r > 0.92f;
        between += p.r > 0.08f && p.r <= 0.92f;
      }
    EXPECT_GT(red, fb.x * fb.y / 10) << "the cube is there";
    if (c.smooth && multisampled > 1) {
      EXPECT_GT(between, 200) << "its edges blend into the background";
    } else if (!c.smooth) {
      EXPECT_EQ(between, 0) << "every pixel is the cube's or the background's";
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A browser logs every blit it refuses: the frame is shown in one blit only
// where the window's buffer can take it, through the resolved copy elsewhere.
TEST(RenderPresent, TheFrameGoesStraightToTheWindowOnlyWhereABlitCanTakeIt) {
  struct Case {
    const char* name;
    int targetSamples;
    bool targetAlpha;
    GlRenderer::WindowBuffer window;
    bool direct;
  };
  const Case cases[] = {
      {"one sample into RGBA8", 0, true, {0, 8, 8, 8, 8}, true},
      {"one sample into RGB8 (a canvas without alpha)", 0, true, {0, 8, 8, 8, 0}, true},
      {"4 samples resolved into RGBA8", 4, true, {0, 8, 8, 8, 8}, true},
      {"4 samples into RGB8: formats differ", 4, true, {0, 8, 8, 8, 0}, false},
      {"4 samples of RGB8 resolved into RGB8", 4, false, {0, 8, 8, 8, 0}, true},
      {"4 samples of RGB8 into RGBA8: formats differ", 4, false, {0, 8, 8, 8, 8}, false},
      {"4 samples into RGB565", 4, true, {0, 5, 6, 5, 0}, false},
      {"into a multisampled window", 0, true, {4, 8, 8, 8, 8}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlRenderer::PresentsDirectly(c.targetSamples, c.targetAlpha, c.window), c.direct)
        << c.name;
}

// The overlay over a multisampled scene is drawn at one sample a pixel, once
// the scene is resolved: a plain box whose sides lie half way across
// pixels leaves no pixel between its colour and the box under it (the
// scene's samples would make those pixels a mix), and a rounded box there
// is smoothed as by the samples: the pixel whose centre its side runs
// through is a quarter of its colour (half of the pixel inside, half of the
// smoothing), as text's quads are.
TEST_F(RenderTest, TheOverlayOverAMultisampledSceneIsDrawnAtOneSampleAPixel) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(240, 320);
  GlRenderer renderer;
  ASSERT_NO_FATAL_FAILURE(StartScene(renderer));
  renderer.SetAntiAliasing(AntiAliasing::On);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  if (maxSamples < 2) GTEST_SKIP() << "the driver has no multisampling";
  const Vec2Int fb = window_.FramebufferSize();
  const float toPixels = static_cast<float>(fb.x) / static_cast<float>(window_.WindowSize().x);
  ui::DrawList overlay;
  auto box = [&overlay](ui::Rect rect, Vec4 color) {
    ui::DrawList::Quad q;
    q.rect = rect;
    q.color = color;
    overlay.quads.push_back(q);
  };
  // A black box on whole pixels, a white one on it with half-pixel sides.
  box(ui::Rect{10, 10, 100, 60}, Vec4(0, 0, 0, 1));
  const float half = 0.5f / toPixels;
  box(ui::Rect{20 + half, 20 + half, 60, 30}, Vec4(1));
  box(ui::Rect{130, 10, 100, 60}, Vec4(0, 0, 0, 1));
  ui::DrawList::Quad rounded;
  rounded.rect = ui::Rect{140 + half, 20, 60, 30};
  rounded.color = Vec4(1);
  rounded.shape = ui::DrawList::Shape::RoundedRectangle;
  rounded.cornerRadius = 5;
  overlay.quads.push_back(rounded);
  DrawQueue queue;
  queue.Build(engine_.Service<RenderWorld>(), camera_->CullingMask());
  const GlRenderer::View view{camera_->ViewMatrix(), camera_->ProjectionMatrix(),
                              camera_->BackgroundColor()};
  renderer.Render(queue, view, &overlay, fb, Vec2(window_.WindowSize()));
  EXPECT_GT(renderer.LastStats().samples, 1);
  const RgbaImage img = renderer.ReadPixels();
  int between = 0, white = 0;
  for (int y = static_cast<int>(12 * toPixels); y < static_cast<int>(68 * toPixels); ++y)
    for (int x = static_cast<int>(12 * toPixels); x < static_cast<int>(108 * toPixels); ++x) {
      const float v = img.At(x, fb.y - 1 - y).r;
      between += v > 0.02f && v < 0.98f;
      white += v >= 0.98f;
    }
  EXPECT_EQ(between, 0) << "every pixel is the white box's or the black one's";
  EXPECT_NEAR(white, 60 * 30 * toPixels * toPixels, 2 * (60 + 30) * toPixels)
      << "the white box, its sides on one side of a pixel's centre or the other";
  const int side = static_cast<int>(std::lround(140 * toPixels)),
            row = fb.y - 1 - static_cast<int>(35 * toPixels);
  EXPECT_NEAR(img.At(side - 1, row).r, 0.0f, 0.02f) << "outside the rounded box";
  EXPECT_NEAR(img.At(side, row).r, 0.25f, 0.08f) << "across its side";
  EXPECT_NEAR(img.At(side + 1, row).r, 1.0f, 0.02f) << "inside";
}

// The path a lost context takes: every GPU object let go, then made again
// from nothing, meshes uploaded again, and the same picture drawn.
// Text and an image in one overlay: each run of quads reads its own texture
// (the image's colours, the glyph's coverage from the font atlas).
TEST_F(RenderTest, AnImageAndTextInOneOverlayEachReadTheirOwnTexture) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(240, 320);
  const std::string resources = std::string(TAPFORT_BUILD_DIR) + "/render_textures_test";
  std::filesystem::create_directories(resources + "/textures");
  RgbaImage green(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) green.Set(x, y, Vec4(0.1f, 0.8f, 0.2f, 1));
  ASSERT_TRUE(green.WritePng(resources + "/textures/green.png"));
  const std::string previous = Paths::ResourcesPath();
  Paths::SetResourcesPath(resources);

  GlRenderer renderer;
  ASSERT_NO_FATAL_FAILURE(StartScene(renderer));
  ui::DrawList overlay;
  auto& fonts = engine_.Service<ui::FontLibrary>();
  const ui::FontAtlas::Glyph g = fonts.Atlas().Get(fonts.Default(), U'W', 64);
  const float aw = float(fonts.Atlas().Width()), ah = float(fonts.Atlas().Height());
  overlay.atlas = &fonts.Atlas();
  auto quad = [&overlay](ui::Rect rect, Vec4 color, int texture, Vec4 uv) {
    ui::DrawList::Quad q;
    q.rect = rect;
    q.color = color;
    q.texture = texture;
    q.uv = uv;
    overlay.quads.push_back(q);
  };
  quad(ui::Rect{10, 240, 70, 70}, Vec4(1, 1, 0, 1), ui::DrawList::FONT_ATLAS,
       Vec4(g.x / aw, g.y / ah, (g.x + g.width) / aw, (g.y + g.height) / ah));
  quad(ui::Rect{150, 240, 70, 70}, Vec4(1), overlay.TextureIndex("green"), Vec4(0, 0, 1, 1));
  quad(ui::Rect{10, 10, 70, 70}, Vec4(1, 1, 0, 1), ui::DrawList::FONT_ATLAS,
       Vec4(g.x / aw, g.y / ah, (g.x + g.width) / aw, (g.y + g.height) / ah));

  DrawQueue nothing;
  renderer.Render(nothing, GlRenderer::View{}, &overlay, window_.FramebufferSize(),
                  Vec2(window_.WindowSize()));
  const RgbaImage img = renderer.ReadPixels();
  Paths::SetResourcesPath(previous);
  const Vec2Int fb = window_.FramebufferSize();
  const float toPixels = static_cast<float>(fb.x) / static_cast<float>(window_.WindowSize().x);
  // What one quad shows, in window points from the bottom-left.
  auto within = [&](float x0, float y0, int* yellow, int* green) {
    *yellow = *green = 0;
    for (float y = y0; y < y0 + 70; y += 2)
      for (float x = x0; x < x0 + 70; x += 2) {
        const Vec4 c =
            img.At(static_cast<int>(x * toPixels), fb.y - 1 - static_cast<int>(y * toPixels));
        *yellow += c.r > 0.8f && c.g > 0.8f && c.b < 0.3f;
        *green += std::abs(c.r - 0.1f) < 0.05f && std::abs(c.g - 0.8f) < 0.05f &&
                  std::abs(c.b - 0.2f) < 0.05f;
      }
  };
  int yellow = 0, greens = 0;
  within(150, 240, &yellow, &greens);
  EXPECT_GT(greens, 1000) << "the image covers its quad in its own colours";
  for (float y0 : {240.0f, 10.0f}) {
    SCOPED_TRACE(y0);
    within(10, y0, &yellow, &greens);
    EXPECT_GT(yellow, 100) << "the glyph's strokes";
    EXPECT_LT(yellow, 1100) << "and not the whole quad";
    EXPECT_EQ(greens, 0);
  }
}

// An outline's middle shows nothing: its ring is drawn around it, so the
// fill below shows through and fewer pixels are touched than the box holds.
TEST_F(RenderTest, AnOutlineDrawsItsRingAndLeavesItsMiddleAlone) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(240, 320);
  GlRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(&error)) << error;
  ui::DrawList overlay;
  for (const Vec4 color : {Vec4(0.2f, 0.6f, 0.9f, 1), Vec4(1, 0.9f, 0.1f, 1)}) {
    ui::DrawList::Quad pill;
    pill.rect = ui::Rect{20, 100, 200, 60};
    pill.color = color;
    pill.shape = ui::DrawList::Shape::RoundedRectangle;
    pill.cornerRadius = 30;
    pill.outlineWidth = color.b < 0.5f ? 4 : 0;  // the blue fill, then its yellow outline
    overlay.quads.push_back(pill);
  }
  DrawQueue nothing;
  renderer.Render(nothing, GlRenderer::View{}, &overlay, window_.FramebufferSize(),
                  Vec2(window_.WindowSize()));
  const float area = 200.0f * 60.0f * static_cast<float>(window_.FramebufferSize().x) /
                     static_cast<float>(window_.WindowSize().x) *
                     static_cast<float>(window_.FramebufferSize().y) /
                     static_cast<float>(window_.WindowSize().y);
  EXPECT_LT(renderer.LastStats().overlayPixels, static_cast<int>(area * 1.7f))
      << "the fill, and the outline's ring alone";
  const RgbaImage img = renderer.ReadPixels();
  const float s = static_cast<float>(img.Width()) / static_cast<float>(window_.WindowSize().x);
  auto at = [&](float x, float y) {  // window points from the bottom-left
    return img.At(static_cast<int>(x * s), img.Height() - 1 - static_cast<int>(y * s));
  };
  for (const float x : {60.0f, 120.0f, 180.0f}) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(at(x, 130).b, 0.9f, 0.02f) << "the fill shows in the middle";
    EXPECT_NEAR(at(x, 101.5f).r, 1.0f, 0.02f) << "the ring along the bottom";
    EXPECT_NEAR(at(x, 158.5f).r, 1.0f, 0.02f) << "the ring along the top";
  }
  EXPECT_NEAR(at(21.5f, 130).r, 1.0f, 0.02f) << "the ring at the round end";
  EXPECT_NEAR(at(30.2f, 110.2f).r, 1.0f, 0.02f) << "and where it curves round";
}

// A blob shadow multiplies the ground's colour by the light it leaves,
// 1 - its darkness, along its whole curve: the same frame drawn with and
// without the blobs, compared at points from the floating ball's blob centre
// to its rim.
TEST_F(RenderTest, ABlobMultipliesTheGroundByTheLightItLeaves) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(360, 540);
  GlRenderer renderer;
  ASSERT_NO_FATAL_FAILURE(StartScene(renderer));
  DrawQueue queue;
  queue.Build(engine_.Service<RenderWorld>(), camera_->CullingMask());
  const DrawQueue::Blob* ball = nullptr;
  for (const auto& b : queue.Blobs())
    if (glm::length(b.center - Vec3(0, 0, -2.5f)) < 0.01f) ball = &b;
  ASSERT_NE(ball, nullptr);
  const RgbaImage shaded = Draw(renderer);
  renderer.SetPasses(GlRenderer::kAllPasses & ~GlRenderer::kBlobs);
  const RgbaImage bare = Draw(renderer);
  for (const float share : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) {
    SCOPED_TRACE(share);
    const float distance = share * ball->reach;
    const auto p = PixelOf(*camera_, shaded, ball->center + Vec3(-distance, 0, 0));
    const float light = 1.0f - DrawQueue::BlobDarkness(*ball, distance);
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(shaded.At(p.x, p.y)[channel], bare.At(p.x, p.y)[channel] * light, 4.0f / 255)
          << "channel " << channel;
  }
  const auto centre = PixelOf(*camera_, shaded, ball->center);
  EXPECT_LT(shaded.At(centre.x, centre.y).r, bare.At(centre.x, centre.y).r * 0.8f)
      << "the centre is dark";
}

TEST_F(RenderTest, ReleasedRendererMakesItsObjectsAgainAndDrawsTheSamePicture) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(240, 320);
  GlRenderer renderer;
  std::string error;
  ASSERT_NO_FATAL_FAILURE(StartScene(renderer));
  const RgbaImage before = Draw(renderer);
  ASSERT_GT(renderer.LastStats().instances, 0);

  renderer.Release();
  EXPECT_FALSE(renderer.Ready());
  EXPECT_EQ(Draw(renderer).Width(), 0) << "nothing is drawn or read without GPU objects";
  EXPECT_EQ(renderer.LastStats().drawCalls, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  ASSERT_TRUE(renderer.Init(&error)) << error;
  const RgbaImage after = Draw(renderer);
  ASSERT_EQ(after.Width(), before.Width());
  ASSERT_EQ(after.Height(), before.Height());
  EXPECT_TRUE(after.Pixels() == before.Pixels());
}

// A window whose own framebuffer has depth and no alpha, as the browser's
// canvas is made, takes the frame straight: drawn into it at one sample a
// pixel, resolved into it from an alpha-less target when multisampled. The
// picture is the one drawn through the renderer's own target into a plain
// window, and no GL call fails on the way.
TEST_F(RenderTest, AWindowWithDepthAndNoAlphaTakesTheFrameStraightWithTheSamePicture) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(240, 320);
  struct Case {
    const char* name;
    AntiAliasing mode;
    bool intoWindow;
  };
  const Case cases[] = {{"one sample", AntiAliasing::Off, true},
                        {"multisampled", AntiAliasing::On, false}};
  GlRenderer plain;
  ASSERT_NO_FATAL_FAILURE(StartScene(plain));
  std::vector<RgbaImage> pictures;
  for (const Case& c : cases) {
    plain.SetAntiAliasing(c.mode);
    pictures.push_back(Draw(plain));
    EXPECT_FALSE(plain.LastStats().intoWindow) << c.name << ": a plain window has no depth";
  }
  plain.Release();  // its objects belong to the plain window's context

  std::vector<std::string> errors;
  const int id = Log::Subscribe([&errors](const LogMessage& m) {
    if (m.type == LogType::Error) errors.push_back(m.text);
  });
  GlWindow canvas;
  GlWindow::Options o;
  o.width = 240;
  o.height = 320;
  o.visible = false;
  o.depth = true;
  o.alpha = false;
  std::string error;
  ASSERT_TRUE(canvas.Open(o, &error)) << error;
  ASSERT_EQ(canvas.FramebufferSize(), window_.FramebufferSize());
  GLint depthBits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                        GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  ASSERT_GE(depthBits, 16) << "the window was made with a depth buffer";
  GlRenderer straight;
  straight.SetWindowFramebuffer({.depth = true, .alpha = false});
  ASSERT_TRUE(straight.Init(&error)) << error;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    straight.SetAntiAliasing(cases[i].mode);
    const RgbaImage picture = Draw(straight);
    EXPECT_EQ(straight.LastStats().intoWindow, cases[i].intoWindow);
    ASSERT_EQ(picture.Width(), pictures[i].Width());
    ASSERT_EQ(picture.Height(), pictures[i].Height());
    // The driver may round a channel by one where the window's format is
    // not the target's: a few such pixels, none off by more.
    int rounded = 0, off = 0;
    for (size_t k = 0; k < picture.Pixels().size(); k += 4)
      for (size_t c = k; c < k + 3; ++c) {
        const int d = std::abs(picture.Pixels()[c] - pictures[i].Pixels()[c]);
        if (d > 1) ++off;
        if (d == 1) ++rounded;
      }
    EXPECT_EQ(off, 0) << "channels off by more than 1/255";
    EXPECT_LE(rounded, picture.Width() * picture.Height() / 1000);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  straight.Release();
  window_.MakeCurrent();
  Log::Unsubscribe(id);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Once the warm-up has made its programs the driver's compiler is let go;
// programs made after that (a lost context makes them all again) draw the
// same picture as those made while it was there.
TEST_F(RenderTest, ProgramsMadeAfterTheCompilerWasLetGoDrawTheSame) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(240, 320);
  GlRenderer renderer;
  std::string error;
  ASSERT_NO_FATAL_FAILURE(StartScene(renderer));
  const RgbaImage first = Draw(renderer);
  for (int i = 0; i < 10; ++i) Draw(renderer);  // the warm-up runs out, the compiler goes
  renderer.Release();
  ASSERT_TRUE(renderer.Init(&error)) << error;
  const RgbaImage again = Draw(renderer);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  ASSERT_EQ(again.Width(), first.Width());
  EXPECT_TRUE(again.Pixels() == first.Pixels());
}

// The dissolving meshes' program is made only once something that can melt
// is on the screen: a block of ice, whole for now.
TEST_F(RenderTest, TheDissolveIsReadiedOnlyWhereSomethingCanMelt) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(240, 320);
  GlRenderer renderer;
  ASSERT_NO_FATAL_FAILURE(StartScene(renderer));
  GameObject* melting = scene().Find("Ice melting");
  ASSERT_NE(melting, nullptr);
  melting->SetActive(false);
  for (int i = 0; i < 10; ++i) Draw(renderer);
  EXPECT_EQ(renderer.LastStats().programs, 3) << "meshes, blobs, particles";

  melting->SetActive(true);
  melting->GetComponent<MeshRenderer>()->Material()->SetFloat("_Erode", 0);
  for (int i = 0; i < 3; ++i) Draw(renderer);
  EXPECT_EQ(renderer.LastStats().programs, 4) << "the dissolve, ready before the ice melts";
}

// Stretches of glyphs or of shapes large enough to pay for a draw get a
// program cut to their kind; a few quads between them go to the whole
// program. Either way a quad looks the same to the bit.
TEST_F(RenderTest, AnOverlayQuadLooksTheSameWhicheverProgramDrawsIt) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(240, 320);
  GlRenderer renderer;
  ASSERT_NO_FATAL_FAILURE(StartScene(renderer));
  auto& fonts = engine_.Service<ui::FontLibrary>();
  const ui::FontAtlas::Glyph g = fonts.Atlas().Get(fonts.Default(), U'W', 64);
  const float aw = float(fonts.Atlas().Width()), ah = float(fonts.Atlas().Height());
  ui::DrawList::Quad glyph, pill;
  glyph.rect = ui::Rect{20, 200, 40, 40};
  glyph.color = Vec4(1, 1, 0, 1);
  glyph.texture = ui::DrawList::FONT_ATLAS;
  glyph.uv = Vec4(g.x / aw, g.y / ah, (g.x + g.width) / aw, (g.y + g.height) / ah);
  pill.rect = ui::Rect{80, 200, 60, 30};
  pill.color = Vec4(0.2f, 0.4f, 1, 0.9f);
  pill.shape = ui::DrawList::Shape::RoundedRectangle;
  pill.cornerRadius = 15;
  pill.outlineWidth = 3;
  // The same glyph and pill in a stretch of their own kind: twenty glyphs
  // and twenty pills below them, far more pixels than a draw costs.
  auto kin = [](ui::DrawList::Quad q, int i) {
    q.rect.xMin = 5.0f + static_cast<float>(i % 10) * 23;
    q.rect.yMin = 10.0f + static_cast<float>(i / 10) * 45;
    return q;
  };
  auto frame = [&](const std::vector<ui::DrawList::Quad>& quads) {
    ui::DrawList overlay;
    overlay.atlas = &fonts.Atlas();
    overlay.quads = quads;
    DrawQueue nothing;
    renderer.Render(nothing, GlRenderer::View{}, &overlay, window_.FramebufferSize(),
                    Vec2(window_.WindowSize()));
    return renderer.ReadPixels();
  };
  const RgbaImage alone = frame({glyph, pill});
  EXPECT_EQ(renderer.LastStats().drawCalls, 1) << "two small quads: one draw";
  std::vector<ui::DrawList::Quad> stretches{glyph};
  for (int i = 0; i < 20; ++i) stretches.push_back(kin(glyph, i));
  stretches.push_back(pill);
  for (int i = 0; i < 20; ++i) stretches.push_back(kin(pill, i + 20));
  const RgbaImage among = frame(stretches);
  EXPECT_EQ(renderer.LastStats().drawCalls, 2) << "a stretch of glyphs, one of shapes";
  EXPECT_EQ(renderer.LastStats().programs, 6) << "meshes, blobs, particles; whole, glyphs, shapes";

  const RgbaImage empty = frame({});
  const Vec2Int fb = window_.FramebufferSize();
  const float toPixels = static_cast<float>(fb.x) / static_cast<float>(window_.WindowSize().x);
  int differ = 0, shown = 0;
  for (float y = 195; y < 245; y += 0.5f)
    for (float x = 15; x < 145; x += 0.5f) {
      const int px = static_cast<int>(x * toPixels), py = fb.y - 1 - static_cast<int>(y * toPixels);
      differ += alone.At(px, py) != among.At(px, py);
      shown += alone.At(px, py) != empty.At(px, py);
    }
  EXPECT_GT(shown, 200) << "the glyph and the pill show";
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The same frame again sends only the particles (they move every frame in
// play) and draws the same picture; a block that moved sends its instances
// and blob shadows again.
// A bench leaves parts of the frame out to see what each costs: each part
// left out is missing from the picture, and the frame after draws it all again.
TEST_F(RenderTest, APartLeftOutOfTheFrameIsMissingFromIt) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(240, 320);
  GlRenderer renderer;
  ASSERT_NO_FATAL_FAILURE(StartScene(renderer));
  const RgbaImage all = Draw(renderer);
  const int blobs = renderer.LastStats().blobs, sprites = renderer.LastStats().sprites;
  ASSERT_GT(blobs, 0);
  ASSERT_GT(sprites, 0);
  renderer.SetPasses(GlRenderer::kAllPasses & ~GlRenderer::kBlobs);
  const RgbaImage noShadows = Draw(renderer);
  EXPECT_EQ(renderer.LastStats().blobs, 0);
  EXPECT_EQ(renderer.LastStats().sprites, sprites);
  EXPECT_FALSE(noShadows.Pixels() == all.Pixels());

  renderer.SetPasses(GlRenderer::kAllPasses & ~GlRenderer::kFill);
  const RgbaImage unfilled = Draw(renderer);
  EXPECT_EQ(renderer.LastStats().blobs, blobs) << "every draw is still made";
  const Vec4 clear = camera_->BackgroundColor();
  for (int y = 0; y < unfilled.Height(); y += 7)
    for (int x = 0; x < unfilled.Width(); x += 7)
      ASSERT_NEAR(unfilled.At(x, y).g, clear.g, 1.0f / 255)
          << "only the clear at " << x << "," << y;

  renderer.SetPasses(GlRenderer::kAllPasses);
  EXPECT_TRUE(Draw(renderer).Pixels() == all.Pixels());
}

TEST_F(RenderTest, PerFrameDataThatDidNotChangeIsNotSentAgain) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(240, 320);
  GlRenderer renderer;
  ASSERT_NO_FATAL_FAILURE(StartScene(renderer));
  const RgbaImage first = Draw(renderer);
  const GlRenderer::Stats sent = renderer.LastStats();
  const int particleBytes = sent.sprites * 8 * static_cast<int>(sizeof(float));
  ASSERT_GT(sent.uploadedBytes, particleBytes);

  const RgbaImage again = Draw(renderer);
  EXPECT_EQ(renderer.LastStats().uploadedBytes, particleBytes);
  EXPECT_TRUE(again.Pixels() == first.Pixels());

  GameObject* red = scene().Find("Red");
  ASSERT_NE(red, nullptr);
  red->transform().SetPosition(Vec3(-3.0f, 0.5f, 0));
  const RgbaImage moved = Draw(renderer);
  EXPECT_GT(renderer.LastStats().uploadedBytes, particleBytes);
  EXPECT_FALSE(moved.Pixels() == first.Pixels());
}

// A block turned inside out by a negative scale fills the same space, and its
// faces must take the light as the block's own do: the same picture.
TEST_F(RenderTest, AMirroredBlockIsLitLikeTheBlockItself) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(240, 320);
  GlRenderer renderer;
  ASSERT_NO_FATAL_FAILURE(StartScene(renderer));
  const RgbaImage plain = Draw(renderer);
  scene().Find("Red")->transform().SetLocalScale(Vec3(-1, 1, 1));
  const RgbaImage mirrored = Draw(renderer);
  ASSERT_EQ(mirrored.Pixels().size(), plain.Pixels().size());
  int worst = 0;
  for (size_t i = 0; i < plain.Pixels().size(); ++i)
    worst = std::max(worst, std::abs(plain.Pixels()[i] - mirrored.Pixels()[i]));
  EXPECT_LE(worst, 8) << "no face of the mirrored block lit from the wrong side";
}

// A context lost mid-run, as a browser takes it: the frames stop (no tick, no
// picture) until it comes back; the first frame after that draws the scene
// again, not a blank or a half-made one; a second loss goes the same way.
TEST_F(RenderTest, FramesStopWhileTheContextIsLostAndDrawAgainAfterItsRestore) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(240, 320);
  BuildScene();
  GlRenderer renderer;
  GlContextWatch watch;
  std::string error;
  ASSERT_TRUE(renderer.Init(&error)) << error;
  // One frame of the loop: tick and draw when the context allows.
  auto frame = [&](RgbaImage* picture) {
    if (!watch.BeginFrame(renderer, &error)) return false;
    engine_.Tick(1.0 / 60);
    *picture = Draw(renderer);
    return true;
  };
  RgbaImage before;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(frame(&before));
  const int64_t ticked = engine_.GetTime().frameCount;
  const int instances = renderer.LastStats().instances;
  ASSERT_GT(instances, 0);

  for (int loss = 1; loss <= 2; ++loss) {
    watch.Lost(renderer);
    watch.Lost(renderer);  // told twice, still one loss
    EXPECT_EQ(watch.Losses(), loss);
    EXPECT_FALSE(renderer.Ready());
    RgbaImage none;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(frame(&none));
    EXPECT_EQ(none.Width(), 0);
    EXPECT_EQ(engine_.GetTime().frameCount, ticked + loss - 1) << "no tick while lost";

    watch.Restored();
    RgbaImage after;
    ASSERT_TRUE(frame(&after)) << error;
    EXPECT_EQ(watch.Current(), GlContextWatch::State::Live);
    EXPECT_EQ(renderer.LastStats().instances, instances);
    ASSERT_EQ(after.Width(), before.Width());
    // Drawn, not blank: the picture holds more than the background colour.
    const Vec4 background = after.At(0, 0);
    int differing = 0;
    for (int y = 0; y < after.Height(); y += 4)
      for (int x = 0; x < after.Width(); x += 4)
        if (glm::length(after.At(x, y) - background) > 0.1f) ++differing;
    EXPECT_GT(differing, after.Width() * after.Height() / 16 / 50);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A frame that looks like the last one drawn is left out and the picture
// stays; the game ticks on. Moves add up from where a thing was last drawn
// until they reach a quarter of a pixel; a new colour, input, a new size, a
// context made again and an exposed window each draw the next frame.
TEST_F(RenderTest, AFrameAtRestIsNotDrawnAndInputResizeAndARestoredContextDrawAgain) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(240, 320);
  GlRenderer renderer;
  ASSERT_NO_FATAL_FAILURE(StartScene(renderer));
  renderer.SetSkipFramesAtRest(true);
  const Vec2Int fb = window_.FramebufferSize();
  const Vec2 points(window_.WindowSize());
  Vec2Int size = fb;
  // The moment held still: the frame's update runs, nothing moves by itself.
  auto frame = [&] {
    engine_.Tick(0.0);
    return renderer.RenderEngine(engine_, size, points);
  };
  ASSERT_TRUE(frame()) << "the first frame is drawn";
  const RgbaImage first = renderer.ReadPixels();
  const int64_t ticked = engine_.GetTime().frameCount;
  EXPECT_FALSE(frame());
  EXPECT_FALSE(frame());
  EXPECT_EQ(engine_.GetTime().frameCount, ticked + 2) << "the game ticks on";
  EXPECT_EQ(renderer.ReadPixels().Pixels(), first.Pixels()) << "the picture stays";

  GameObject* ball = scene().Find("Floating");
  ASSERT_NE(ball, nullptr);
  // World units a pixel at the ball, across the screen.
  const Vec3 at = ball->transform().Position();
  const float unit = glm::length(Vec2(camera_->WorldToScreenPoint(at + Vec3(1, 0, 0))) -
                                 Vec2(camera_->WorldToScreenPoint(at))) *
                     static_cast<float>(fb.x) / static_cast<float>(camera_->PixelWidth());
  ASSERT_GT(unit, 1.0f);
  auto nudge = [&](float pixelsAcross) {
    return [&, pixelsAcross] {
      ball->transform().SetPosition(ball->transform().Position() + Vec3(pixelsAcross / unit, 0, 0));
    };
  };
  struct Change {
    const char* what;
    std::function<void()> make;
    bool drawn;
  };
  const Change changes[] = {
      {"the ball a tenth of a pixel on", nudge(0.1f), false},
      {"another tenth: two from where it was drawn", nudge(0.1f), false},
      {"another tenth: three, seen", nudge(0.1f), true},
      {"a tenth from there", nudge(0.1f), false},
      {"nothing", [] {}, false},
      {"the ball's colour",
       [&] { ball->GetComponent<MeshRenderer>()->Material()->SetColor(Vec4(0.9f, 0.8f, 0.1f, 1)); },
       true},
      {"a pointer move", [] { Input::FeedPointerMove(Vec2(5, 5)); }, true},
      {"nothing after it", [] {}, false},
      {"a new size", [&] { size = fb - Vec2Int(2, 2); }, true},
      {"the size again", [&] { size = fb; }, true},
      {"a context made again",
       [&] {
         renderer.Release();
         std::string error;
         ASSERT_TRUE(renderer.Init(&error)) << error;
       },
       true},
      {"the window exposed", [&] { renderer.RedrawNext(); }, true},
      {"nothing at the end", [] {}, false},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    EXPECT_EQ(frame(), c.drawn);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTest, AGlObjectIsDeletedOnceByItsLastOwner) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(64, 64);
  auto made = [] {
    GlBuffer buffer = GlBuffer::Make();
    glBindBuffer(GL_ARRAY_BUFFER, buffer.Id());  // a name becomes an object when first bound
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
  };
  GlBuffer first = made();
  const GLuint id = first.Id();
  ASSERT_TRUE(glIsBuffer(id));

  GlBuffer moved = std::move(first);
  EXPECT_FALSE(first) << "the moved-from handle owns nothing";
  EXPECT_EQ(moved.Id(), id);
  first.Reset();
  EXPECT_TRUE(glIsBuffer(id)) << "resetting an empty handle deletes nothing";

  GlBuffer other = made();
  const GLuint otherId = other.Id();
  other = std::move(moved);  // the object it held goes, it takes the moved one
  EXPECT_FALSE(glIsBuffer(otherId));
  EXPECT_TRUE(glIsBuffer(id));
  { GlBuffer last = std::move(other); }
  EXPECT_FALSE(glIsBuffer(id)) << "deleted when its last owner went";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTest, AGlErrorIsLoggedWithItsCallAndPlaceOnce) {
  REQUIRE_DISPLAY();
  REQUIRE_WINDOW(64, 64);
  std::vector<std::string> errors;
  Log::SetMirrorToStderr(false);
  const int id = Log::Subscribe([&errors](const LogMessage& m) {
    if (m.type == LogType::Error) errors.push_back(m.text);
  });
  // The same bad call made twice from one place is reported once.
  for (int i = 0; i < 2; ++i) {
    glBindBuffer(GL_TEXTURE_2D, 0);  // not a buffer target
    EXPECT_FALSE(GlCheckErrors("glBindBuffer(GL_TEXTURE_2D, 0)", "Place.cpp", 7));
  }
  EXPECT_TRUE(GlCheckErrors("glFlush()", "Place.cpp", 8)) << "the error was taken";
#ifndef NDEBUG
  GL(glEnable(GL_TEXTURE_2D));  // not a capability in OpenGL ES
#endif
  Log::Unsubscribe(id);
  Log::SetMirrorToStderr(true);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("GL_INVALID_ENUM"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("glBindBuffer(GL_TEXTURE_2D, 0)"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Place.cpp:7"), std::string::npos) << errors[0];
#ifndef NDEBUG
  ASSERT_EQ(errors.size(), 2u) << "debug builds check the calls made through GL(...)";
  EXPECT_NE(errors[1].find("glEnable(GL_TEXTURE_2D)"), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("RenderTest.cpp"), std::string::npos) << errors[1];
#else
  EXPECT_EQ(errors.size(), 1u);
#endif
}

}  // namespace
