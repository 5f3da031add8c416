// Mesh renderers, materials and lights as the frame's draw queue sees them:
// own material copies, instanced batches, what is left out, levels of
// detail, blob shadows.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawQueue.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderWorld.h"

using namespace engine;

namespace {

// Fills a scene with mesh renderers, lights and cameras and checks the draw queue built from the
// engine's render world. A test makes renderers through the fixture, changes their material,
// transform or flags, then builds a new queue and reads its batches, blob shadows and lighting. A
// queue reflects the scene at the moment it is built, so changes must come first, and delayed
// destruction needs a tick in between. Culling and coarser meshes come into play only when a
// camera view is passed in. The test of the blob functions alone needs no engine.
class RenderComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.Scenes().Register("Test", [](Scene&) {});
    engine_.Scenes().LoadSceneNow("Test");
  }
  Scene& scene() { return *engine_.Scenes().ActiveScene(); }
  MeshRenderer* Make(const std::string& name, MeshRef mesh, MaterialRef material,
                     Vec3 at = Vec3(0)) {
    GameObject* o = scene().CreateObject(name);
    o->transform().SetPosition(at);
    return o->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  }
  // Gives a new queue on each call, so a test can compare the scene before and after a change. The
  // default mask of -1 has every bit set and lets all layers through; no camera view is passed, so
  // nothing is culled by the view.
  DrawQueue Build(int mask = -1) {
    DrawQueue q;
    q.Build(engine_.Service<RenderWorld>(), mask);
    return q;
  }
  Engine engine_;
  MaterialRef red_ = std::make_shared<Material>("Red", Vec4(1, 0, 0, 1));
};

TEST_F(RenderComponentsTest, OwnMaterialIsClonedOnceAndLeavesTheSharedOneAlone) {
  auto* a = Make("a", Primitives::Shared(PrimitiveType::Cube), red_);
  auto* b = Make("b", Primitives::Shared(PrimitiveType::Cube), red_);
  EXPECT_FALSE(a->HasOwnMaterial());
  // Asking for Material() is not a plain read: the first call copies the shared material and makes
  // the renderer draw with the copy, so later edits to the shared one no longer reach this
  // renderer. SharedMaterial() reads without copying.
  const MaterialRef own = a->Material();
  EXPECT_NE(own, red_);
  EXPECT_EQ(a->Material(), own) << "the second request gives the same copy";
  own->SetFloat("_Erode", 0.5f);
  own->SetColor(Vec4(0, 0, 1, 1));
  EXPECT_FALSE(red_->HasFloat("_Erode"));
  EXPECT_EQ(b->SharedMaterial(), red_);
  EXPECT_EQ(a->SharedMaterial(), own) << "the renderer draws with its copy";

  auto blue = std::make_shared<Material>("Blue", Vec4(0, 0, 1, 1));
  // Assigning a shared material ends the use of the private copy. The flag must drop with it, as
  // the renderer now draws with a material that others may hold too.
  a->SetSharedMaterial(blue);
  EXPECT_FALSE(a->HasOwnMaterial());
  EXPECT_EQ(a->SharedMaterial(), blue);
}

TEST_F(RenderComponentsTest, RepeatedMeshAndShaderBatchTogetherWhateverTheColour) {
  // Five colours of stick-figure parts, each renderer with its own material.
  const Vec4 colours[5] = {{0, 0, 1, 1}, {0, 1, 0, 1}, {0.5f, 0, 1, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}};
  for (int i = 0; i < 200; ++i) {
    auto* r = Make("part", Primitives::Shared(PrimitiveType::Capsule), red_, Vec3(i, 0, 0));
    // Each call to Material() here gives the part its own copy, so the batch below joins 200
    // different materials and cannot rely on equal material pointers.
    r->Material()->SetColor(colours[i % 5]);
  }
  Make("head", Primitives::Shared(PrimitiveType::Sphere), red_);
  Make("spark", Primitives::Shared(PrimitiveType::Sphere),
       std::make_shared<Material>("G", Vec4(1), "glow"));
  Make("ghost", Primitives::Shared(PrimitiveType::Capsule),
       std::make_shared<Material>("T", Vec4(1, 1, 1, 0.5f)));
  auto* mirrored = Make("left horn", Primitives::Shared(PrimitiveType::Capsule), red_);
  // A negative scale on one axis reverses the winding of the triangles, so front and back faces
  // swap and these instances need a batch apart from the unmirrored capsules.
  mirrored->transform().SetLocalScale(Vec3(-1, 1, 1));

  DrawQueue q = Build();
  // Lit capsules, the lit sphere, the glowing sphere, the mirrored capsule and the blended
  // capsule: mesh, shader, mirroring and blending each split a batch. The ghost was made before
  // the horn, yet its alpha of 0.5 moves it to the end.
  ASSERT_EQ(q.Batches().size(), 5u);
  const auto& parts = q.Batches()[0];
  EXPECT_EQ(parts.mesh, Primitives::Shared(PrimitiveType::Capsule));
  ASSERT_EQ(parts.instances.size(), 200u);
  // Colour travels with the instance, not the batch. All parts lie at height 0, so sorting by
  // height keeps the order they were made in, and index 3 is the part at x = 3 with colours[3 %
  // 5].
  EXPECT_EQ(parts.instances[3].color, colours[3]);
  EXPECT_EQ(parts.instances[3].model[3], Vec4(3, 0, 0, 1));
  EXPECT_EQ(q.Batches()[1].shader, DrawQueue::Shader::Lit);
  EXPECT_EQ(q.Batches()[2].shader, DrawQueue::Shader::Glow);
  EXPECT_TRUE(q.Batches()[3].mirrored);
  EXPECT_TRUE(q.Batches().back().transparent) << "blended batches come last";
  EXPECT_EQ(q.InstanceCount(), 204u);
}

TEST_F(RenderComponentsTest, HiddenRenderersAreLeftOut) {
  auto cube = Primitives::Shared(PrimitiveType::Cube);
  Make("shown", cube, red_);
  Make("disabled", cube, red_)->SetEnabled(false);
  Make("inactive", cube, red_)->gameObject().SetActive(false);
  Make("no mesh", nullptr, red_);
  Make("melted", cube, red_)->Material()->SetFloat("_Erode", 1.0f);
  // A zero scale on one axis leaves the cube without volume, and such an instance is dropped like
  // a hidden one.
  Make("flat", cube, red_)->transform().SetLocalScale(Vec3(1, 0, 1));
  auto* ui = Make("other layer", cube, red_);
  ui->gameObject().SetLayer(5);
  auto* gone = Make("destroyed", cube, red_);
  scene().Destroy(&gone->gameObject());
  // Destroy only marks the object; it leaves at the end of a frame, so without this tick the
  // destroyed cube would still be counted.
  engine_.Tick(1.0 / 60);

  EXPECT_EQ(Build().InstanceCount(), 2u) << "shown and other layer";
  // Clears bit 5 alone, so layer 5 drops out and the one cube on the default layer stays.
  EXPECT_EQ(Build(~(1 << 5)).InstanceCount(), 1u) << "a culling mask without layer 5";
  auto* melting = Make("melting", cube, red_);
  melting->Material()->SetFloat("_Erode", 0.4f);
  const DrawQueue q = Build();
  ASSERT_EQ(q.Batches().size(), 2u) << "a dissolving block is drawn apart from whole ones";
  EXPECT_FALSE(q.Batches()[0].dissolving);
  EXPECT_TRUE(q.Batches()[1].dissolving);
  // The erode amount reaches the shader through params.x of the instance, so blocks at different
  // stages of dissolving need no batch of their own for it.
  EXPECT_FLOAT_EQ(q.Batches()[1].instances.back().params.x, 0.4f);
}

// A unit sphere seen by a 60-degree camera 10 units away stands about 150
// pixels tall on a 960-pixel target (its bounds' diagonal); far away, a tenth.
TEST_F(RenderComponentsTest, AMeshStandsInForItsCoarserCutWhereItIsSmallOnTheScreen) {
  auto fine = Primitives::Sphere(0.5f, 24, 16);
  auto coarse = Primitives::Sphere(0.5f, 10, 6);
  auto tiny = Primitives::Sphere(0.5f, 6, 4);
  // The number is a height in pixels below which the coarser mesh takes over. The links form a
  // chain: fine gives way to coarse under 40 pixels, and coarse to tiny under 8.
  coarse->SetCoarser(tiny, 8);
  fine->SetCoarser(coarse, 40);
  fine->SetCoarser(fine, 1000);  // itself: refused, the coarser cut stays
  fine->SetCoarser(coarse, 40);
  EXPECT_EQ(fine->Coarser(), coarse);
  const MeshRef mesh = fine;

  GameObject* cam = scene().CreateObject("cam");
  cam->transform().SetPosition(Vec3(0, 0, -10));
  auto* camera = cam->AddComponent<Camera>();
  camera->SetFieldOfView(60);
  const DrawQueue::CameraView detail{camera->ViewMatrix(), camera->ProjectionMatrix(), 960};
  // The bounds of a sphere of radius 0.5 are a unit cube with a diagonal of sqrt(3), about 1.73.
  // At 10 units the view is 2 * tan(30 degrees) * 10 = 11.55 units high, so the result is 1.73 /
  // 11.55 * 960 = 144 pixels.
  const float unitSpherePixels = std::sqrt(3.0f) / (2 * std::tan(glm::radians(30.0f)) * 10) * 960;
  EXPECT_NEAR(DrawQueue::PixelHeight(*fine, glm::mat4(1.0f), detail), unitSpherePixels, 1.0f);
  // A rod a tenth as thick measures its own diagonal, not its length times its long side.
  const glm::mat4 rod = glm::scale(glm::mat4(1.0f), Vec3(0.1f, 1.0f, 0.1f));
  // The scaled bounds are 0.1 by 1 by 0.1, with a diagonal of sqrt(0.01 + 1 + 0.01) = sqrt(1.02).
  // Against sqrt(3) for the full sphere that makes about 84 pixels.
  EXPECT_NEAR(DrawQueue::PixelHeight(*fine, rod, detail),
              unitSpherePixels * std::sqrt(1.02f / 3.0f), 1.0f);

  struct Case {
    const char* what;
    Vec3 at;
    float scale;
    MeshRef drawn;
  };
  // Near, the sphere is 144 pixels and stays above 40. At z = 90 it is 100 units away and 14.4
  // pixels, under 40 but above 8. Scaled by 0.04 it is about 5.8 pixels, under both limits, so the
  // chain is followed twice.
  const Case cases[] = {
      {"near and big: the fine cut", Vec3(0, 0, 0), 1.0f, mesh},
      {"far: the coarse cut", Vec3(0, 0, 90), 1.0f, coarse},
      {"tiny: the coarsest", Vec3(0, 0, 0), 0.04f, tiny},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* o = scene().CreateObject(c.what);
    o->transform().SetPosition(c.at);
    o->transform().SetLocalScale(Vec3(c.scale));
    o->AddComponent<MeshRenderer>(mesh, red_);
    DrawQueue q;
    q.Build(engine_.Service<RenderWorld>(), -1, &detail);
    ASSERT_EQ(q.Batches().size(), 1u);
    EXPECT_EQ(q.Batches()[0].mesh, c.drawn);
    EXPECT_EQ(Build().Batches()[0].mesh, mesh) << "without a camera's view, always the mesh itself";
    // Removed at once, not at the end of a frame, so the next case again finds a scene with a
    // single renderer and a single batch.
    scene().DestroyImmediate(o);
  }
}

// What the camera cannot see is not drawn: a unit cube beyond any side of a
// 60-degree view from 10 units back, or behind the camera, is left out; one
// that only reaches into the view is drawn. The blob shadow of a left-out
// caster stays, as it may fall on the screen.
TEST_F(RenderComponentsTest, InstancesWhollyOutsideTheViewAreLeftOut) {
  // A square target gives an aspect ratio of 1, so the view reaches as far sideways as up and
  // down. The size is set before the projection matrix is read below.
  engine_.SetScreenSize(1000, 1000);
  GameObject* cam = scene().CreateObject("cam");
  cam->transform().SetPosition(Vec3(0, 0, -10));
  auto* camera = cam->AddComponent<Camera>();
  camera->SetFieldOfView(60);
  camera->SetFarClipPlane(100);
  const DrawQueue::CameraView seen{camera->ViewMatrix(), camera->ProjectionMatrix(), 1000};
  // At 10 units the view reaches tan(30 degrees) * 10 = 5.8 units to each side.
  struct Case {
    const char* what;
    Vec3 at;
    bool drawn;
  };
  // The cube's far face is 10.5 units away, where the view reaches about 6.06. A cube at 7 starts
  // at 6.5 and is wholly outside; one at 6.2 starts at 5.7 and reaches in. The far plane lies at z
  // = 90, short of the cube at z = 100.
  const Case cases[] = {
      {"in the middle", Vec3(0, 0, 0), true},
      {"beyond the left side", Vec3(-7, 0, 0), false},
      {"beyond the right side", Vec3(7, 0, 0), false},
      {"below the view", Vec3(0, -7, 0), false},
      {"above the view", Vec3(0, 7, 0), false},
      {"behind the camera", Vec3(0, 0, -20), false},
      {"beyond the far plane", Vec3(0, 0, 100), false},
      {"reaching in over the right edge", Vec3(6.2f, 0, 0), true},
      {"across the near plane", Vec3(0, 0, -10), true},
  };
  auto cube = Primitives::Shared(PrimitiveType::Cube);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshRenderer* r = Make(c.what, cube, red_, c.at);
    r->SetCastShadows(true);
    DrawQueue q;
    q.Build(engine_.Service<RenderWorld>(), -1, &seen);
    EXPECT_EQ(q.InstanceCount(), c.drawn ? 1u : 0u);
    // Only the casters at y = 0 leave a blob, including those whose mesh was culled; at 7 above or
    // below the ground none is expected.
    EXPECT_EQ(q.Blobs().size(), c.at.y == 0 ? 1u : 0u) << "on the ground, drawn or not";
    EXPECT_EQ(Build().InstanceCount(), 1u) << "without a camera's view, everything";
    scene().DestroyImmediate(&r->gameObject());
  }
}

// Higher opaque instances first (they hide the ground below them from the
// depth test); equal heights, and blended instances, keep the order they came in.
TEST_F(RenderComponentsTest, OpaqueInstancesAreDrawnFromTheTopDown) {
  auto cube = Primitives::Shared(PrimitiveType::Cube);
  auto glass = std::make_shared<Material>("Glass", Vec4(1, 1, 1, 0.5f));
  // Each x is the index of creation, so xs() below reads back which instance went where. Solid and
  // glass are made in turn, which shows that each batch is ordered by itself.
  const float heights[] = {0, 2, 1, 2};
  for (int i = 0; i < 4; ++i) {
    Make("solid", cube, red_, Vec3(static_cast<float>(i), heights[i], 0));
    Make("glass", cube, glass, Vec3(static_cast<float>(i), heights[i], 0));
  }
  const DrawQueue q = Build();
  ASSERT_EQ(q.Batches().size(), 2u);
  auto xs = [](const DrawQueue::Batch& b) {
    std::vector<float> out;
    for (const auto& inst : b.instances) out.push_back(inst.model[3].x);
    return out;
  };
  EXPECT_EQ(xs(q.Batches()[0]), (std::vector<float>{1, 3, 2, 0})) << "the two at 2 as they came";
  // The result of blending depends on the drawing order, so sorting these by height would change
  // the picture and not only the cost.
  EXPECT_EQ(xs(q.Batches()[1]), (std::vector<float>{0, 1, 2, 3})) << "blended: as they came";
}

TEST_F(RenderComponentsTest, ShadowCastersGetABlobThatFadesWithHeight) {
  auto cube = Primitives::Shared(PrimitiveType::Cube);
  // The unit cube's bottom rests at height 0, so its shadow has full strength. With no radius set,
  // one is taken from the mesh: 0.55 for this cube, slightly more than its half width.
  auto* low = Make("barricade", cube, red_, Vec3(2, 0.5f, 3));
  low->SetCastShadows(true);
  auto* high = Make("flying", cube, red_, Vec3(-1, 2.0f, 0));
  high->SetCastShadows(true);
  high->SetShadowRadius(0.8f);
  Make("ground", Primitives::Shared(PrimitiveType::Plane), red_);
  auto* away = Make("bird", cube, red_, Vec3(0, 10, 0));
  away->SetCastShadows(true);

  DrawQueue q = Build();
  ASSERT_EQ(q.Blobs().size(), 2u);
  const auto& a = q.Blobs()[0];
  EXPECT_EQ(a.center, Vec3(2, 0, 3));
  EXPECT_NEAR(a.radius, 0.55f, 1e-5f);
  EXPECT_FLOAT_EQ(a.strength, DrawQueue::SHADOW_STRENGTH);
  const auto& b = q.Blobs()[1];
  EXPECT_FLOAT_EQ(b.radius, 0.8f);
  // Fading counts from the bottom of the caster, not its centre: the cube at y = 2 has its
  // underside at 1.5.
  EXPECT_NEAR(b.strength, DrawQueue::SHADOW_STRENGTH * (1 - 1.5f / DrawQueue::SHADOW_FADE_HEIGHT),
              1e-5f);
}

// A blob left out because another covers it must change no pixel: wherever
// it would darken what shows, the other is at least as dark.
TEST(BlobShadowTest, ABlobIsLeftOutOnlyWhereAnotherIsAtLeastAsDarkEverywhere) {
  // Sets reach last, as BlobReach works it out from the blob's own radius and strength; the
  // sampling below reads it to know how far to look.
  auto blob = [](float x, float z, float radius, float strength) {
    DrawQueue::Blob b{Vec3(x, 0, z), radius, strength};
    b.reach = DrawQueue::BlobReach(b);
    return b;
  };
  struct Case {
    const char* what;
    DrawQueue::Blob over, under;
    bool covers;
  };
  // Radius alone does not decide. The roof's blob is wider than the tower's, but at strength 0.025
  // it stops showing well before its edge. The foot's is smaller than the body's, yet at 0.5
  // against 0.41 it is darker in the middle and must be kept.
  const Case cases[] = {
      {"a castle's plinth under its slightly wider wall", blob(0, 6.75f, 4.47f, 0.5f),
       blob(0, 6.75f, 4.40f, 0.5f), true},
      {"a roof's faint, wider shadow under its tower", blob(4, 6.8f, 0.78f, 0.5f),
       blob(4, 6.8f, 0.85f, 0.025f), true},
      {"a merlon's faint shadow off the tower's middle", blob(4, 6.8f, 0.78f, 0.5f),
       blob(4, 6.55f, 0.33f, 0.028f), true},
      {"the same blob twice", blob(1, 1, 0.3f, 0.4f), blob(1, 1, 0.3f, 0.4f), true},
      {"a foot at full strength beside a body's weaker blob", blob(0, 0, 0.3f, 0.41f),
       blob(0.1f, 0, 0.14f, 0.5f), false},
      {"a wider blob off centre, as strong", blob(0, 0, 1.0f, 0.5f), blob(0.2f, 0, 0.7f, 0.5f),
       false},
      {"reaching out beyond the other's edge", blob(0, 0, 1.0f, 0.5f), blob(0.9f, 0, 0.3f, 0.1f),
       false},
      {"stronger but small, over a weak wide one", blob(0, 0, 0.3f, 0.5f), blob(0, 0, 1.0f, 0.2f),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool covers = DrawQueue::BlobCovers(c.over, c.under);
    EXPECT_EQ(covers, c.covers);
    // Only a yes needs proof, since it removes a blob from the picture. A no merely costs the
    // drawing of one more.
    if (!covers) continue;
    // Wherever `under` would darken anything that shows, `over` is as dark.
    for (int ring = 0; ring <= 40; ++ring)
      for (int step = 0; step < 36; ++step) {
        // Samples 41 rings from the centre out to where the blob stops showing, at 36 angles of
        // 0.1745 radians, 10 degrees each, which closes the circle.
        const float t = c.under.reach * static_cast<float>(ring) / 40.0f;
        const float angle = static_cast<float>(step) * 0.1745f;
        const Vec3 p = c.under.center + Vec3(std::cos(angle) * t, 0, std::sin(angle) * t);
        // The covering blob may be lighter by up to UNSEEN_DARKNESS, as a difference that small
        // does not show.
        EXPECT_GE(DrawQueue::BlobDarkness(c.over, glm::length(p - c.over.center)) +
                      DrawQueue::UNSEEN_DARKNESS,
                  DrawQueue::BlobDarkness(c.under, t))
            << "at " << t << " from the centre";
      }
  }
  const DrawQueue::Blob faint = blob(0, 0, 1, 0.5f * DrawQueue::UNSEEN_DARKNESS);
  EXPECT_EQ(faint.reach, 0.0f) << "too faint to show anywhere";
  const DrawQueue::Blob strong = blob(0, 0, 2, 0.5f);
  // Reach is the distance at which the darkness has fallen to the least that shows, which is why
  // it ends inside the radius.
  EXPECT_NEAR(DrawQueue::BlobDarkness(strong, strong.reach), DrawQueue::UNSEEN_DARKNESS, 1e-5f);
  EXPECT_LT(strong.reach, strong.radius);
}

// The castle's wall, its plinth (as wide, a little narrower) and a faint
// roof over a tower: only the wall, the tower and a figure's blob apart are drawn.
TEST_F(RenderComponentsTest, BlobsThatOthersCoverAreLeftOut) {
  auto cube = Primitives::Shared(PrimitiveType::Cube);
  auto cast = [&](const char* name, Vec3 at, float radius) {
    MeshRenderer* r = Make(name, cube, red_, at);
    r->SetCastShadows(true);
    r->SetShadowRadius(radius);
    return r;
  };
  cast("wall", Vec3(0, 0.5f, 6), 4.4f);
  cast("plinth", Vec3(0, 0.5f, 6), 4.3f);
  // Lies well inside the wall's circle but stays: 2 units from the wall's centre the wall's shadow
  // is weaker than the tower's own at its middle.
  cast("tower", Vec3(2, 0.5f, 6), 0.8f);
  // The cube's underside is at 1.7, so height has faded this blob enough for the narrower tower
  // blob to hide it.
  cast("roof", Vec3(2, 2.2f, 6), 0.85f);
  cast("figure", Vec3(0, 0.5f, -3), 0.3f);
  cast("too high to show", Vec3(0, 2.9999f, -3), 0.3f);
  const DrawQueue q = Build();
  std::vector<float> radii;
  for (const auto& b : q.Blobs()) radii.push_back(b.radius);
  EXPECT_EQ(radii, (std::vector<float>{4.4f, 0.8f, 0.3f}));
}

TEST_F(RenderComponentsTest, TheFirstLightLightsTheSceneAndUnknownShadersAreReported) {
  EXPECT_EQ(Build().Lighting().color, DrawQueue::LightState{}.color)
      << "a default sun without a light";
  GameObject* sun = scene().CreateObject("Sun");
  sun->transform().SetRotation(Euler(90, 0, 0));  // straight down
  auto* light = sun->AddComponent<Light>();
  light->SetColor(Vec3(1, 0.5f, 0.25f));
  light->SetIntensity(2);
  light->SetAmbientColor(Vec3(0.1f));
  // An intensity of 0 makes this light black, so the colour tells the first light, the second and
  // the default sun apart.
  scene().CreateObject("Second")->AddComponent<Light>()->SetIntensity(0);

  DrawQueue q = Build();
  EXPECT_NEAR(q.Lighting().direction.y, -1.0f, 1e-5f);
  // The queue holds the colour already multiplied by the intensity: (1, 0.5, 0.25) * 2.
  EXPECT_EQ(q.Lighting().color, Vec3(2, 1, 0.5f));
  EXPECT_EQ(q.Lighting().ambient, Vec3(0.1f));
  light->SetEnabled(false);
  EXPECT_EQ(Build().Lighting().color, Vec3(0)) << "the second light takes over";

  std::vector<std::string> warnings;
  int id = Log::Subscribe([&](const LogMessage& m) {
    if (m.type == LogType::Warning) warnings.push_back(m.text);
  });
  Make("odd", Primitives::Shared(PrimitiveType::Cube),
       std::make_shared<Material>("Odd", Vec4(1), "toon"));
  DrawQueue odd = Build();
  Build();
  // Comes before the ASSERT, which returns from the test when it fails and would leave a listener
  // writing to a vector that is gone.
  Log::Unsubscribe(id);
  // A shader name the queue does not know falls back to Lit, so the object is still drawn.
  EXPECT_EQ(odd.Batches()[0].shader, DrawQueue::Shader::Lit);
  ASSERT_EQ(warnings.size(), 1u) << "reported once, not every frame";
  EXPECT_NE(warnings[0].find("toon"), std::string::npos);
}

}  // namespace
