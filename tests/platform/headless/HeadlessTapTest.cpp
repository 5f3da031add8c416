// The whole tap path without a window: the runner taps where the main camera
// sees a world point, the tap action performs there, and the ray through the
// released position finds the collider at that point.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/input/InputActionAsset.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

// Tap and Position are each bound to the mouse and to the touchscreen, so the same test body can
// run once with a mouse and once with a finger.
const char* const kMap = R"({"name":"Set","maps":[{"name":"Player",
  "actions":[{"name":"Tap","type":"Button","expectedControlType":"Button","interactions":"Tap"},
             {"name":"Position","type":"Value","expectedControlType":"Vector2","initialStateCheck":true}],
  "bindings":[{"path":"<Mouse>/leftButton","action":"Tap"},{"path":"<Touchscreen>/Press","action":"Tap"},
              {"path":"<Mouse>/position","action":"Position"},{"path":"<Touchscreen>/position","action":"Position"}]}]})";

TEST(HeadlessTapTest, TapOnAWorldPointHitsTheColliderThere) {
  Engine engine;
  engine.SetScreenSize(540, 960);
  engine.Scenes().Register("Board", [](Scene& scene) {
    GameObject* camera = scene.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    // The view direction is the origin minus the camera position, (0, 0, 0) - (0, 12, -6) = (0,
    // -12, 6), so the camera looks down at the middle cell.
    camera->transform().SetPositionAndRotation(Vec3(0, 12, -6), LookRotation(Vec3(0, -12, 6)));
    camera->AddComponent<Camera>()->SetOrthographic(true);
    for (int x = 0; x < 3; ++x) {
      GameObject* cell = scene.CreateObject("cell " + std::to_string(x));
      cell->SetLayer(3);
      // The three cells land at x = -1, 0 and 1. A 0.9 box centred at y 0.5 has its top at 0.5 +
      // 0.45 = 0.95, the height the taps below aim at.
      cell->transform().SetPosition(Vec3(x - 1.0f, 0.5f, 0));
      cell->AddComponent<BoxCollider>(Vec3(0), Vec3(0.9f));
    }
  });
  engine.Scenes().LoadSceneNow("Board");
  HeadlessRunner runner(engine);
  auto asset = InputActionAsset::FromJson(kMap);
  asset->Enable();
  InputAction* position = asset->FindAction("Position", true);
  std::vector<std::string> tapped;
  asset->FindAction("Tap", true)->performed.Subscribe([&](const InputAction::CallbackContext&) {
    // Position is read inside the callback, so the ray goes through the point where the pointer is
    // at the moment the tap performs.
    Ray ray = Camera::Main()->ScreenPointToRay(position->ReadValue<Vec2>());
    RaycastHit hit;
    // The mask has just the bit of layer 3, which the cells were given. A miss still adds an
    // entry, so the list also proves that the tap performed.
    tapped.push_back(Physics::Raycast(ray, 100, 1 << 3, hit) ? hit.gameObject()->Name()
                                                             : "nothing");
  });

  for (bool touch : {false, true}) {
    tapped.clear();
    EXPECT_TRUE(runner.TapWorld(Vec3(1, 0.95f, 0), touch));
    EXPECT_TRUE(runner.TapWorld(Vec3(-1, 0.95f, 0), touch));
    // Nothing stands at x = 3, yet the tap is delivered: the result of TapWorld does not depend on
    // hitting a collider.
    EXPECT_TRUE(runner.TapWorld(Vec3(3, 0.95f, 0), touch));
    EXPECT_EQ(tapped, (std::vector<std::string>{"cell 2", "cell 0", "nothing"}))
        << "touch " << touch;
  }
  // From the camera this point lies at (0, 8, -14). Its dot product with the view direction is 8 *
  // -12 + -14 * 6 = -180, so it is behind the camera and no tap can be placed.
  EXPECT_FALSE(runner.TapWorld(Vec3(0, 20, -20))) << "behind the camera";
}

}  // namespace
