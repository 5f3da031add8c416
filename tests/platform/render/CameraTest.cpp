// The camera: projection of world points to pixels (origin bottom-left), rays
// through pixels, the GL matrices, and which camera is the main one.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

// The tolerance is a parameter because the tests compare both pixels and unit directions, which
// need different precision.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.Scenes().Register("Test", [](Scene&) {});
    engine_.Scenes().LoadSceneNow("Test");
  }
  Scene& scene() { return *engine_.Scenes().ActiveScene(); }
  // The default tag makes the camera a candidate for Camera::Main(); pass another tag to keep it
  // out. The up vector must not be parallel to the line of sight, or the rotation is undefined,
  // which is why the camera looking straight down uses +z as up.
  Camera* MakeCamera(Vec3 position, Vec3 lookAt, Vec3 up, std::string tag = "MainCamera") {
    GameObject* object = scene().CreateObject("Camera");
    object->SetTag(std::move(tag));
    object->transform().SetPositionAndRotation(position, LookRotation(lookAt - position, up));
    return object->AddComponent<Camera>();
  }
  Engine engine_;
};

TEST_F(CameraTest, OrthographicCameraMapsWorldUnitsToPixelsFromTheBottomLeft) {
  engine_.SetScreenSize(540, 960);
  // Looking straight down at the board, world +z is screen up.
  Camera* camera = MakeCamera(Vec3(0, 10, 0), Vec3(0), Vec3(0, 0, 1));
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);
  // The orthographic size is half the height in world units, and the width follows from the
  // aspect: 5 * 540 / 960 = 2.8125.
  const float halfWidth = 5.0f * 540 / 960;
  // The view is 10 units high on 960 pixels, so one unit is 96 pixels. In the last case z = 2.5
  // gives 480 + 240 = 720, and a point 3 units up is 10 - 3 = 7 below the camera.
  struct Case {
    Vec3 world;
    Vec3 screen;
  } cases[] = {
      {Vec3(0, 0, 0), Vec3(270, 480, 10)},
      {Vec3(0, 0, 5), Vec3(270, 960, 10)},           // top edge: size is half the height
      {Vec3(0, 0, -5), Vec3(270, 0, 10)},            // bottom edge is y = 0
      {Vec3(halfWidth, 0, 0), Vec3(540, 480, 10)},   // world +x is screen right
      {Vec3(-halfWidth, 3, 2.5f), Vec3(0, 720, 7)},  // height only changes depth
  };
  for (const Case& c : cases) {
    Vec3 w = c.world;
    ExpectNear(
        camera->WorldToScreenPoint(w), c.screen, 1e-3f,
        "world " + std::to_string(w.x) + "," + std::to_string(w.y) + "," + std::to_string(w.z));
  }
}

TEST_F(CameraTest, PerspectiveCameraDividesByDepthAlongItsForward) {
  engine_.SetScreenSize(1000, 500);
  Camera* camera = MakeCamera(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
  camera->SetFieldOfView(90);  // tan(45°) = 1: at depth d the half-height is d
  // The offset is divided by the half-extent at that depth. For (10, 0, 10) the half-width is 20,
  // so x lies at 0.5 of the right half: 500 + 250 = 750. For (-4, -2, 2) the half-width is 4 and
  // the half-height 2, which is exactly the bottom-left corner.
  struct Case {
    Vec3 world;
    Vec3 screen;
  } cases[] = {
      {Vec3(0, 0, 10), Vec3(500, 250, 10)},
      {Vec3(10, 0, 10), Vec3(750, 250, 10)},  // aspect 2: the half-width is 2d
      {Vec3(0, 10, 10), Vec3(500, 500, 10)},
      {Vec3(-4, -2, 2), Vec3(0, 0, 2)},
      {Vec3(0, 0, -5), Vec3(500, 250, -5)},  // behind: negative depth
  };
  for (const Case& c : cases)
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-3f,
               "z " + std::to_string(c.world.z));
}

TEST_F(CameraTest, RayThroughTheScreenPointOfAWorldPointPassesThroughIt) {
  engine_.SetScreenSize(540, 960);
  const Vec3 points[] = {Vec3(0), Vec3(1.5f, 0, -2), Vec3(-2, 0.5f, 3), Vec3(0.3f, 2, 1)};
  for (bool orthographic : {true, false}) {
    Camera* camera = MakeCamera(Vec3(1, 9, -7), Vec3(0, 0, 1), Vec3(0, 1, 0));
    // Both the size and the field of view are set in each pass, though each matters to only one
    // kind of projection, so the loop body can stay the same for both.
    camera->SetOrthographic(orthographic);
    camera->SetOrthographicSize(6);
    camera->SetFieldOfView(50);
    Vec3 forward = camera->transform().Forward();
    for (Vec3 p : points) {
      std::string what = std::string(orthographic ? "orthographic" : "perspective") + " point " +
                         std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                         std::to_string(p.z);
      // The z of the screen point holds the depth along the camera's forward axis.
      // ScreenToWorldPoint below needs it to get back to the same point, as a pixel alone only
      // fixes a line.
      Vec3 screen = camera->WorldToScreenPoint(p);
      EXPECT_GT(screen.z, 0) << what;
      Ray ray = camera->ScreenPointToRay(screen);
      // Projects the point onto the ray, which relies on a direction of unit length. The result is
      // the place on the ray closest to p, and it equals p only if the ray really passes through
      // it.
      float along = glm::dot(p - ray.origin, ray.direction);
      EXPECT_GT(along, 0) << what << ": the point lies ahead of the ray";
      ExpectNear(ray.GetPoint(along), p, 1e-3f, what);
      // The ray starts on the near plane.
      EXPECT_NEAR(glm::dot(ray.origin - camera->transform().Position(), forward),
                  camera->NearClipPlane(), 1e-4f)
          << what;
      if (orthographic) ExpectNear(ray.direction, forward, 1e-5f, what + ": parallel rays");
      ExpectNear(camera->ScreenToWorldPoint(screen), p, 1e-3f, what + ": back from the screen");
    }
    scene().DestroyImmediate(&camera->gameObject());
  }
}

// Checks the matrices used for drawing against the pixel functions, so that what is drawn and what
// is picked on screen cannot drift apart.
TEST_F(CameraTest, MatricesProjectLikeWorldToScreenPoint) {
  engine_.SetScreenSize(800, 600);
  const Vec3 points[] = {Vec3(0, 0, 0), Vec3(2, 1, 3), Vec3(-3, 0.5f, -1)};
  for (bool orthographic : {true, false}) {
    Camera* camera = MakeCamera(Vec3(-2, 6, -8), Vec3(0.5f, 0, 0.5f), Vec3(0, 1, 0));
    camera->SetOrthographic(orthographic);
    glm::mat4 vp = camera->ViewProjectionMatrix();
    for (Vec3 p : points) {
      Vec4 clip = vp * Vec4(p, 1);
      // Dividing by w gives coordinates from -1 to 1. It matters for the perspective pass, where w
      // grows with depth; in the orthographic pass w is 1.
      Vec3 ndc = Vec3(clip) / clip.w;
      EXPECT_GT(ndc.z, -1);  // between the clip planes
      EXPECT_LT(ndc.z, 1);
      Vec3 screen = camera->WorldToScreenPoint(p);
      // Maps -1..1 to pixels with half the screen width, 400, and below with half the height, 300.
      // No flip of y is needed, because both count upwards from the bottom.
      EXPECT_NEAR((ndc.x + 1) * 400, screen.x, 1e-2f)
          << (orthographic ? "orthographic" : "perspective");
      EXPECT_NEAR((ndc.y + 1) * 300, screen.y, 1e-2f)
          << (orthographic ? "orthographic" : "perspective");
      // Eye space looks down -z: the depth is the negated eye z.
      Vec4 eye = camera->ViewMatrix() * Vec4(p, 1);
      EXPECT_NEAR(-eye.z, screen.z, 1e-3f);
    }
    scene().DestroyImmediate(&camera->gameObject());
  }
}

// The height fixes the scale at 800 / 8 = 100 pixels per unit, so x = 2 lands 200 pixels right of
// the centre: 200 + 200 = 400, then 800 + 200 = 1000. The camera is not touched between the two,
// so it must not keep an old aspect.
TEST_F(CameraTest, AspectFollowsTheScreenSize) {
  Camera* camera = MakeCamera(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(4);
  engine_.SetScreenSize(400, 800);
  EXPECT_NEAR(camera->WorldToScreenPoint(Vec3(2, 0, 5)).x, 400, 1e-3f);
  engine_.SetScreenSize(1600, 800);
  EXPECT_NEAR(camera->WorldToScreenPoint(Vec3(2, 0, 5)).x, 1000, 1e-3f);
  EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
}

// Each camera made before the first match fails for one reason only: its tag, its enabled flag or
// its object's active flag. With just those three in the scene the answer is null.
TEST_F(CameraTest, MainIsTheFirstActiveEnabledTaggedCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* untagged = MakeCamera(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0), "Untagged");
  Camera* disabled = MakeCamera(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
  disabled->SetEnabled(false);
  Camera* inactive = MakeCamera(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
  inactive->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* main = MakeCamera(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
  EXPECT_EQ(Camera::Main(), main);
  inactive->gameObject().SetActive(true);
  // Being active again is enough to take over from main, since the choice goes by order in the
  // scene and not by which camera was found before.
  EXPECT_EQ(Camera::Main(), inactive) << "earlier in the scene";
  (void)untagged;

  // A camera kept across scene loads is found after the load.
  engine_.Scenes().DontDestroyOnLoad(&main->gameObject());
  engine_.Scenes().LoadSceneNow("Test");
  // The camera that had been winning was not kept, so it no longer stands in front. Its pointer
  // must not be used after the load.
  EXPECT_EQ(Camera::Main(), main);
}

}  // namespace
