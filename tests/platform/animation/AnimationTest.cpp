// Animation controllers (states picked by an integer parameter, playback
// speed) and clip players, advanced by the engine's frames.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

constexpr double kStep = 0.125;

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetMirrorToStderr(false);
    logId_ = Log::Subscribe([this](const LogMessage& m) {
      if (m.type == LogType::Warning) warnings_.push_back(m.text);
    });
    engine_.Scenes().Register("Test", [](Scene&) {});
    engine_.Scenes().LoadSceneNow("Test");
    model_ = scene().CreateObject("Model");
  }
  void TearDown() override {
    Log::Unsubscribe(logId_);
    Log::SetMirrorToStderr(true);
  }
  Scene& scene() { return *engine_.Scenes().ActiveScene(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Tick(kStep);
  }
  // The stick figure's controller: "Speed" 0..3 picks the state.
  Animator* MakeFigure() {
    auto* a = model_->AddComponent<Animator>();
    a->AddState({"Idle", 1.0f, true, "Speed", 0, ""});
    a->AddState({"Walk", 1.0f, true, "Speed", 1, ""});
    a->AddState({"Run", 0.5f, true, "Speed", 2, ""});
    a->AddState({"Attack", 0.75f, false, "Speed", 3, ""});
    return a;
  }

  std::vector<std::string> warnings_;
  int logId_ = 0;
  Engine engine_;
  GameObject* model_ = nullptr;
};

TEST_F(AnimationTest, TheParameterSelectsTheState) {
  Animator* a = MakeFigure();
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  const std::pair<int, const char*> table[] = {
      {2, "Run"}, {1, "Walk"}, {3, "Attack"}, {0, "Idle"}, {2, "Run"}};
  for (auto [speed, state] : table) {
    SCOPED_TRACE(state);
    Frames(3);
    a->SetInteger("Speed", speed);
    EXPECT_EQ(a->CurrentStateName(), state);
    EXPECT_EQ(a->StateTime(), 0.0f);  // a new state starts from its beginning
  }
  Frames(2);
  a->SetInteger("Speed", 2);  // the same value again keeps the state playing on
  EXPECT_FLOAT_EQ(a->StateTime(), 0.25f);

  // An unknown parameter is reported and changes nothing.
  a->SetInteger("Sped", 0);
  EXPECT_EQ(a->CurrentStateName(), "Run");
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("Sped"), std::string::npos);
  EXPECT_NE(warnings_[0].find("Model"), std::string::npos);
}

TEST_F(AnimationTest, PlaybackSpeedScalesTimeAndZeroFreezesIt) {
  Animator* a = MakeFigure();
  a->SetInteger("Speed", 1);
  Frames(2);
  EXPECT_FLOAT_EQ(a->StateTime(), 0.25f);
  a->SetSpeed(0);
  Frames(10);
  EXPECT_FLOAT_EQ(a->StateTime(), 0.25f);
  EXPECT_EQ(a->CurrentStateName(), "Walk");
  a->SetInteger("Speed", 3);  // the state still follows the parameter while paused
  EXPECT_EQ(a->CurrentStateName(), "Attack");
  Frames(4);
  EXPECT_EQ(a->StateTime(), 0.0f);
  a->SetSpeed(2);
  Frames(2);
  EXPECT_FLOAT_EQ(a->StateTime(), 0.5f);
}

TEST_F(AnimationTest, LoopsWrapOneShotsHoldOrMoveOn) {
  Animator* a = MakeFigure();
  a->AddState({"Cheer", 0.5f, false, "", 0, "Walk"});
  a->SetInteger("Speed", 2);  // Run: a 0.5 s loop
  Frames(5);
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 1.25f);
  EXPECT_FLOAT_EQ(a->ClipTime(), 0.125f);
  EXPECT_FALSE(a->IsStateFinished());

  a->SetInteger("Speed", 3);  // Attack: 0.75 s, once, holds its last pose
  Frames(8);
  EXPECT_EQ(a->CurrentStateName(), "Attack");
  EXPECT_FLOAT_EQ(a->ClipTime(), 0.75f);
  EXPECT_TRUE(a->IsStateFinished());

  // Play jumps straight to a state, part-way when asked; an unknown name is refused.
  a->Play("Nope");
  EXPECT_EQ(a->CurrentStateName(), "Attack");
  EXPECT_EQ(warnings_.size(), 1u);
  a->SetInteger("Speed", 5);  // no state claims 5, so Cheer can play on
  a->Play("Cheer", 0.5f);
  EXPECT_FLOAT_EQ(a->StateTime(), 0.25f);
  Frames(3);  // it ends after two frames and moves on; no state's value matches to pull it away
  EXPECT_EQ(a->CurrentStateName(), "Walk");
  EXPECT_FLOAT_EQ(a->StateTime(), 0.125f);
}

TEST_F(AnimationTest, ReEnablingReturnsToTheDefaultStateAndParameters) {
  Animator* a = MakeFigure();
  a->SetInteger("Speed", 2);
  Frames(3);
  model_->SetActive(false);
  Frames(3);  // a disabled controller does not advance
  EXPECT_FLOAT_EQ(a->StateTime(), 0.375f);
  model_->SetActive(true);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_EQ(a->GetInteger("Speed"), 0);
  EXPECT_EQ(a->StateTime(), 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(a->StateTime(), 0.125f);
}

TEST_F(AnimationTest, AClipPlaysToItsEndAndStops) {
  auto* player = model_->AddComponent<AnimationPlayer>();
  std::vector<std::pair<float, float>> samples;
  player->AddClip({"Slider", 0.5f, false, [&](float s, float n) { samples.push_back({s, n}); }});
  player->AddClip({"Pulse", 0.25f, true, nullptr});
  EXPECT_FALSE(player->IsPlaying());

  ASSERT_TRUE(player->Play("Slider"));
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_TRUE(player->IsPlaying("Slider"));
  EXPECT_FALSE(player->IsPlaying("Pulse"));
  Frames(3);
  EXPECT_TRUE(player->IsPlaying("Slider"));
  Frames(1);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(player->IsPlaying("Slider"));
  // Sampled at the start, on every frame, and on its very end.
  const std::vector<std::pair<float, float>> expected = {
      {0, 0}, {0.125f, 0.25f}, {0.25f, 0.5f}, {0.375f, 0.75f}, {0.5f, 1}};
  EXPECT_EQ(samples, expected);
  Frames(2);
  EXPECT_EQ(samples.size(), expected.size());

  // A loop plays on until stopped; an unknown clip is refused.
  ASSERT_TRUE(player->Play("Pulse"));
  Frames(10);
  EXPECT_TRUE(player->IsPlaying("Pulse"));
  player->Stop("Slider");
  EXPECT_TRUE(player->IsPlaying());
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(player->Play("GUI (appear after tut)"));
  EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(AnimationTest, AShownObjectPlaysItsDefaultClip) {
  auto* player = model_->AddComponent<AnimationPlayer>();
  player->AddClip({"Combo", 0.25f, false, nullptr});
  model_->SetActive(false);
  EXPECT_FALSE(player->IsPlaying());
  model_->SetActive(true);
  EXPECT_TRUE(player->IsPlaying("Combo"));
  Frames(2);
  EXPECT_FALSE(player->IsPlaying());

  player->playAutomatically = false;
  model_->SetActive(false);
  model_->SetActive(true);
  EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
