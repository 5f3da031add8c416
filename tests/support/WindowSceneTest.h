#pragma once
// A hidden window of the desktop backend over an engine, and the lit scene
// the window tests look at: the fixture of the renderer's tests
// (tests/platform/gl) and of the desktop window's and main loop's
// (tests/platform/desktop). Without a display each test file runs its tests
// again under Xvfb with a child flag of its own (support/XvfbRerun.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/desktop/GlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "support/XvfbRerun.h"

// Under Xvfb (the child run, `childFlag` set) a window must open; on the
// user's own display it may not (skip).
#define TESTSUPPORT_REQUIRE_WINDOW(childFlag, w, h)                \
  do {                                                             \
    std::string why = OpenWindow(w, h);                            \
    if (!why.empty()) {                                            \
      if (std::getenv(childFlag)) FAIL() << "under Xvfb: " << why; \
      GTEST_SKIP() << why;                                         \
    }                                                              \
  } while (0)

namespace testsupport {

class WindowSceneTest : public ::testing::Test {
 protected:
  // Opens a hidden window; the reason when it cannot.
  std::string OpenWindow(int width, int height) {
    engine::GlWindow::Options o;
    o.width = width;
    o.height = height;
    o.visible = false;
    std::string error;
    if (!window_.Open(o, &error)) return error.empty() ? "no window" : error;
    window_.Attach(engine_);
    return {};
  }

  engine::GameObject* Object(const std::string& name, engine::PrimitiveType type,
                             engine::Vec4 color, engine::Vec3 at,
                             engine::Vec3 scale = engine::Vec3(1)) {
    engine::GameObject* o = scene().CreateObject(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(scale);
    o->AddComponent<engine::MeshRenderer>(engine::Primitives::Shared(type),
                                          std::make_shared<engine::Material>(name, color));
    return o;
  }
  engine::Scene& scene() { return *engine_.Scenes().ActiveScene(); }

  // A ground, three lit primitives, a floating ball with its shadow, a whole
  // and a half-dissolved block of ice, a spark burst, and a camera that looks
  // down on it all from the castle's side.
  void BuildScene() {
    engine_.Scenes().Register("Scene", [](engine::Scene&) {});
    engine_.Scenes().LoadSceneNow("Scene");
    engine::GameObject* cam = scene().CreateObject("Main Camera");
    cam->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    cam->transform().SetPosition(engine::Vec3(0, 9, -9.5f));
    cam->transform().SetRotation(
        engine::LookRotation(engine::Vec3(0, 0, 0.8f) - engine::Vec3(0, 9, -9.5f)));
    camera_ = cam->AddComponent<engine::Camera>();
    camera_->SetFieldOfView(50);
    camera_->SetBackgroundColor(engine::Vec4(0.1f, 0.1f, 0.12f, 1));
    engine::GameObject* sun = scene().CreateObject("Sun");
    sun->transform().SetRotation(engine::LookRotation(engine::Vec3(-0.3f, -1, 0.5f)));
    sun->AddComponent<engine::Light>();

    Object("Ground", engine::PrimitiveType::Plane, engine::Vec4(0.8f, 0.78f, 0.7f, 1),
           engine::Vec3(0), engine::Vec3(14, 1, 14));
    Object("Red", engine::PrimitiveType::Cube, engine::Vec4(0.9f, 0.1f, 0.1f, 1),
           engine::Vec3(-2.5f, 0.5f, 0))
        ->GetComponent<engine::MeshRenderer>()
        ->SetCastShadows(true);
    Object("Green", engine::PrimitiveType::Sphere, engine::Vec4(0.1f, 0.85f, 0.2f, 1),
           engine::Vec3(0, 0.6f, 0), engine::Vec3(1.2f));
    Object("Blue", engine::PrimitiveType::Capsule, engine::Vec4(0.15f, 0.3f, 0.95f, 1),
           engine::Vec3(2.5f, 1, 0));
    auto* ball =
        Object("Floating", engine::PrimitiveType::Sphere, engine::Vec4(0.95f, 0.85f, 0.1f, 1),
               engine::Vec3(0, 1.4f, -2.5f), engine::Vec3(0.8f))
            ->GetComponent<engine::MeshRenderer>();
    ball->SetCastShadows(true);
    ball->SetShadowRadius(1.1f);
    const engine::Vec4 ice(0.55f, 0.8f, 0.95f, 1);
    Object("Ice whole", engine::PrimitiveType::Cube, ice, engine::Vec3(-1.6f, 0.75f, 3.5f),
           engine::Vec3(1.5f));
    auto* melting = Object("Ice melting", engine::PrimitiveType::Cube, ice,
                           engine::Vec3(1.6f, 0.75f, 3.5f), engine::Vec3(1.5f))
                        ->GetComponent<engine::MeshRenderer>();
    melting->Material()->SetFloat("_Erode", 0.5f);

    engine::GameObject* fx = scene().CreateObject("Sparks");
    fx->transform().SetPosition(engine::Vec3(1.6f, 2.6f, 2));
    engine::ParticleSystem::Settings s;
    s.bursts = {{0, 40}};
    s.spreadAngle = 180;
    s.minSpeed = 0.2f;
    s.maxSpeed = 0.6f;
    s.minLifetime = s.maxLifetime = 5;
    s.startSize = 0.35f;
    s.startColor = engine::Vec4(1, 0.6f, 0.2f, 1);
    s.additive = true;
    fx->AddComponent<engine::ParticleSystem>(s);
  }

  engine::Engine engine_;
  engine::GlWindow window_;
  engine::Camera* camera_ = nullptr;
};

}  // namespace testsupport
