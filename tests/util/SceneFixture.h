/*
 * Gives each test its own engine with an active scene, where Make places objects and Frames
 * advances time in steps of 1/60 s.
 */
#pragma once
// A headless engine with one empty scene, for the helpers that act on scene objects.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

class SceneFixture : public ::testing::Test {
 protected:
  // A subclass that overrides this must call it before Make, because scene() dereferences the
  // active scene loaded here.
  void SetUp() override {
    engine::Log::SetMirrorToStderr(false);
    engine_.Scenes().Register("Test", [](engine::Scene&) {});
    engine_.Scenes().LoadSceneNow("Test");
  }
  // The mirror setting is static and outlives engine_.
  void TearDown() override { engine::Log::SetMirrorToStderr(true); }
  engine::Scene& scene() { return *engine_.Scenes().ActiveScene(); }
  engine::GameObject* Make(const char* name, engine::Vec3 position = engine::Vec3(0),
                           engine::GameObject* parent = nullptr) {
    engine::GameObject* o = scene().CreateObject(name, parent ? &parent->transform() : nullptr);
    o->transform().SetPosition(position);
    return o;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Tick(1.0 / 60);
  }
  engine::Engine engine_;
};
