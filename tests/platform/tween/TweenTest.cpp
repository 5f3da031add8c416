// Tweens as the game uses them. Sections, in order:
//   Values and timing   end values, easing, the first frame, scaled and real
//                       time with delayed calls
//   Control             complete versus kill, by-target control, destroyed targets
//   Sequences           chaining and joining, completing, what a sequence refuses,
//                       a throwing callback
//   Shakes              fading out, turning back, snapping
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/time/Routine.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

// Binary-exact, so timeline arithmetic in the checks has no rounding slack.
constexpr double kStep = 0.125;

// Drives tweens through an engine that is ticked by hand, then checks transforms, callback counts
// and log entries after a known amount of time. The fixture loads an empty scene with one object,
// which the tests reach through t(). Tweens are made between ticks, or inside callbacks, and move
// on only when Frames or Tick runs. Log messages are collected in log_, so a test can count the
// errors and exceptions that the tween code reports instead of throwing.
class TweenTest : public ::testing::Test {
 protected:
  // The order matters: the scene is registered before it is loaded by name, and loaded before
  // scene() dereferences the active one. Subscribing first also collects what the loading logs.
  void SetUp() override {
    Log::SetMirrorToStderr(false);
    logId_ = Log::Subscribe([this](const LogMessage& m) { log_.push_back(m); });
    engine_.Scenes().Register("Test", [](Scene&) {});
    engine_.Scenes().LoadSceneNow("Test");
    object_ = scene().CreateObject("Thing");
  }
  void TearDown() override {
    // The subscriber captures this fixture, so it has to go before the fixture does.
    Log::Unsubscribe(logId_);
    Log::SetMirrorToStderr(true);
  }
  Scene& scene() { return *engine_.Scenes().ActiveScene(); }
  Transform& t() { return object_->transform(); }
  // With the default step, 8 frames make one second; the frame counts in the tests follow from
  // that.
  void Frames(int n, double dt = kStep) {
    for (int i = 0; i < n; ++i) engine_.Tick(dt);
  }
  int Count(LogType type) const {
    int n = 0;
    for (auto& m : log_) n += m.type == type;
    return n;
  }

  std::vector<LogMessage> log_;
  int logId_ = 0;
  Engine engine_;
  GameObject* object_ = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(Quat a, Quat b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f); }

// ---- Values and timing ------------------------------------------------------

TEST_F(TweenTest, EveryKindReachesItsEndAndStopsThere) {
  // A parent that is moved, turned and scaled tells world values from local ones.
  GameObject* parent = scene().CreateObject("Parent");
  parent->transform().SetPosition(Vec3(10, 0, 0));
  parent->transform().SetLocalRotation(Euler(0, 90, 0));
  parent->transform().SetLocalScale(Vec3(2));
  t().SetParent(&parent->transform(), false);
  t().SetLocalPosition(Vec3(1, 2, 3));

  // The setters below write to these by reference, so they are declared outside the loop and
  // outlive the tweens.
  float value = 0;
  Vec2 v2(0);
  Vec4 v4(0);
  Quat q = Euler(0, 0, 0);
  const Quat turn = Euler(0, 0, 120);
  struct Case {
    const char* name;
    std::function<Tween()> make;
    std::function<void()> check;
  };
  // The cases run in order on the same transform, each starting from what the one before left
  // behind. A case that needs a known start sets it in its make function.
  std::vector<Case> cases = {
      {"Move (world)", [&] { return Tweens::Move(t(), Vec3(4, 5, 6), 1); },
       [&] { ExpectNear(t().Position(), Vec3(4, 5, 6)); }},
      {"LocalMove", [&] { return Tweens::LocalMove(t(), Vec3(4, 5, 6), 1); },
       [&] { ExpectNear(t().LocalPosition(), Vec3(4, 5, 6)); }},
      {"MoveY (world height only)",
       [&] {
         // Gives x and z known values, so the check can tell that a height tween leaves them at 7
         // and 8.
         t().SetPosition(Vec3(7, 1, 8));
         return Tweens::MoveY(t(), -3, 1);
       },
       [&] { ExpectNear(t().Position(), Vec3(7, -3, 8)); }},
      {"Rotate (world)", [&] { return Tweens::Rotate(t(), turn, 1); },
       [&] { ExpectSameRotation(t().Rotation(), turn); }},
      {"LocalRotate", [&] { return Tweens::LocalRotate(t(), turn, 1); },
       [&] { ExpectSameRotation(t().LocalRotation(), turn); }},
      {"Scale (uniform)", [&] { return Tweens::Scale(t(), 0.8f, 1); },
       [&] { ExpectNear(t().LocalScale(), Vec3(0.8f)); }},
      {"Scale (per axis)", [&] { return Tweens::Scale(t(), Vec3(1, 2, 3), 1); },
       [&] { ExpectNear(t().LocalScale(), Vec3(1, 2, 3)); }},
      {"float",
       [&] {
         return Tweens::To(
             object_, [&] { return value; }, [&](float x) { value = x; }, 7.5f, 1);
       },
       [&] { EXPECT_FLOAT_EQ(value, 7.5f); }},
      {"Vec2",
       [&] {
         return Tweens::To(
             object_, [&] { return v2; }, [&](Vec2 x) { v2 = x; }, Vec2(3, -4), 1);
       },
       [&] { EXPECT_EQ(v2, Vec2(3, -4)); }},
      {"Vec4",
       [&] {
         return Tweens::To(
             object_, [&] { return v4; }, [&](Vec4 x) { v4 = x; }, Vec4(1, 0.5f, 0, 0.25f), 1);
       },
       [&] { EXPECT_EQ(v4, Vec4(1, 0.5f, 0, 0.25f)); }},
      {"Quat",
       [&] {
         return Tweens::To(
             object_, [&] { return q; }, [&](Quat x) { q = x; }, turn, 1);
       },
       [&] { ExpectSameRotation(q, turn); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    int completed = 0;
    // Counts the calls, since completion must be reported once: not at 0.875 s, once at 1 s, and
    // not again in the two frames after it.
    Tween tween = c.make().OnComplete([&] { ++completed; });
    Frames(7);  // 0.875 s of 1 s
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completed, 0);
    Frames(1);
    c.check();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(completed, 1);
    Frames(2);  // nothing moves it any more
    c.check();
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, EaseShapesTheWayAndStartIsReadWhenTheTweenStarts) {
  struct Case {
    const char* name;
    bool setEase;
    Ease ease;
    // The expected x is 4 + 4 * atHalf, as the tween starts at 4 and ends at 8. OutBack
    // overshoots, so its share is above 1 and x is about 8.35 at that moment.
    float atHalf;  // share of the way covered half-way through
  };
  const Case cases[] = {
      {"default is OutQuad", false, Ease::Linear, 0.75f},
      {"Linear", true, Ease::Linear, 0.5f},
      {"InQuart", true, Ease::InQuart, 0.0625f},
      {"InOutBack", true, Ease::InOutBack, 0.5f},
      {"OutBack", true, Ease::OutBack, 1.0876975f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t().SetPosition(Vec3(0));
    Tween tween = Tweens::Move(t(), Vec3(8, 0, 0), 1).SetDelay(0.5f);
    // Without this call the tween keeps its default curve; the ease in that row is then ignored.
    if (c.setEase) tween.SetEase(c.ease);
    Frames(2);  // in the delay: untouched, and the object may still move
    EXPECT_EQ(t().Position().x, 0.0f);
    // Tells when the start value is read. Linear from 4 to 8 is at 6 half-way; had the start been
    // read when the tween was made, it would be at 4.
    t().SetPosition(Vec3(4, 0, 0));
    Frames(2 + 4);  // delay over, then half of the tween
    EXPECT_NEAR(t().Position().x, 4 + 4 * c.atHalf, 1e-4f);
    Frames(4);
    EXPECT_FLOAT_EQ(t().Position().x, 8.0f);
  }
}

// The pointer is written after the wait, so what it points to must still exist then. Here it is a
// field of the component that starts the routine.
Routine MarkAfterHalfASecond(int64_t* frame) {
  co_await WaitSeconds(0.5f);
  *frame = Time::FrameCount();
}

// In its first frame starts a half-second routine and a half-second delayed call.
class HalfSecondStarter : public Component {
 public:
  // -1 means not run yet, which no frame count in the test can be mistaken for.
  int64_t routineFrame = -1, callFrame = -1;
  void Update() override {
    if (started_) return;
    started_ = true;
    StartRoutine(MarkAfterHalfASecond(&routineFrame));
    // The last argument puts the call on game time; a delayed call runs on real time by default.
    Tweens::DelayedCall(
        this, 0.5f, [this] { callFrame = Time::FrameCount(); }, false);
  }

 private:
  bool started_ = false;
};

TEST_F(TweenTest, TweensBeginTheFrameAfterTheyAreMadeAndEndOnTime) {
  // At 60 frames a second a 0.3 s tween made before a frame ends on its 18th
  // frame even though eighteen sixtieths add up to a hair under 0.3.
  int completedAt = -1;
  // Shared with the callback by reference. The loop below assigns this variable instead of
  // declaring its own, so the callback sees the number of the frame being ticked.
  int frame = 0;
  Tweens::Move(t(), Vec3(1), 0.3f).OnComplete([&] { completedAt = frame; });
  // A delayed call made during a frame waits exactly as long as a routine would.
  auto* starter = object_->AddComponent<HalfSecondStarter>();
  for (frame = 1; frame <= 40; ++frame) engine_.Tick(1.0 / 60);
  EXPECT_EQ(completedAt, 18);
  // The component starts both waits in frame 1, and half a second is 30 frames at 60 a second: 1 +
  // 30 = 31.
  EXPECT_EQ(starter->routineFrame, 31);
  EXPECT_EQ(starter->callFrame, starter->routineFrame);

  // A tween made inside a callback does not run in that same pass.
  float x = -1;
  // Declared outside the callback so that the test can still ask about the tween afterwards.
  Tween inner;
  // The delay is one step, so the call comes due in the next frame. The tween it makes has no
  // duration, yet its setter must wait for the frame after: x stays at -1 first, then becomes 1.
  Tweens::DelayedCall(kStep, [&] {
    inner = Tweens::To(
        object_, [&] { return 0.0f; }, [&](float v) { x = v; }, 1.0f, 0.0f);
  });
  Frames(1);
  EXPECT_TRUE(inner.IsActive());
  EXPECT_EQ(x, -1.0f);
  Frames(1);
  EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenTest, ScaledTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
  struct Case {
    const char* name;
    // The counter is passed in because each round has its own; the callbacks keep a reference to
    // it.
    std::function<Tween(int&)> make;
    bool runsWhilePaused;
  };
  const Case cases[] = {
      {"scaled tween",
       [&](int& done) { return Tweens::Scale(t(), 2, 0.5f).OnComplete([&] { ++done; }); }, false},
      {"real-time tween",
       [&](int& done) {
         return Tweens::Scale(t(), 2, 0.5f).SetUpdate(true).OnComplete([&] { ++done; });
       },
       true},
      {"delayed call (real time by default)",
       [&](int& done) { return Tweens::DelayedCall(0.5f, [&] { ++done; }); }, true},
      {"delayed call on game time",
       [&](int& done) {
         return Tweens::DelayedCall(
             0.5f, [&] { ++done; }, false);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case leaves the scale at 2, where a tween to 2 would have no way to go.
    t().SetLocalScale(Vec3(1));
    int done = 0;
    Time::SetTimeScale(0);
    Tween tween = c.make(done);
    // One second of real time, twice what the tweens and calls need, so those on real time have
    // finished and those on game time have not moved.
    Frames(8);
    EXPECT_EQ(done, c.runsWhilePaused ? 1 : 0);
    Time::SetTimeScale(1);
    // Half a second of game time, just enough for a scaled tween to run its full length. The
    // real-time ones must still show one completion, not a second.
    Frames(4);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tween.IsActive());
  }
}

// ---- Control ----------------------------------------------------------------

TEST_F(TweenTest, CompleteJumpsToTheEndKillStopsWhereItIs) {
  struct Case {
    const char* name;
    // Receives the handle of a running tween and ends it in one of the ways compared here.
    // Kill(true) must give the same result as Complete(true).
    std::function<void(Tween&)> act;
    bool atEnd;
    bool callback;
  };
  const Case cases[] = {
      {"Complete with callbacks", [](Tween& tw) { tw.Complete(true); }, true, true},
      {"Complete without callbacks", [](Tween& tw) { tw.Complete(false); }, true, false},
      {"Kill", [](Tween& tw) { tw.Kill(); }, false, false},
      {"Kill completing", [](Tween& tw) { tw.Kill(true); }, true, true},
  };
  for (const Case& c : cases) {
    for (bool inDelay : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (inDelay ? ", still in its delay" : ", half-way"));
      t().SetPosition(Vec3(0));
      int completed = 0;
      Tween tween = Tweens::Move(t(), Vec3(4, 0, 0), 1).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
      });
      tween.SetDelay(inDelay ? 2.0f : 0.0f);
      // Half a second: a linear move from 0 to 4 in one second is at 2, while the one with a delay
      // of 2 s has not started.
      Frames(4);
      const float before = t().Position().x;
      EXPECT_FLOAT_EQ(before, inDelay ? 0.0f : 2.0f);
      c.act(tween);
      EXPECT_FALSE(tween.IsActive());
      EXPECT_FLOAT_EQ(t().Position().x, c.atEnd ? 4.0f : before);
      EXPECT_EQ(completed, c.callback ? 1 : 0);
      // Long enough to catch a tween that was not really ended: 0.5 s before and 2.5 s now make 3
      // s, which is the 2 s delay plus the 1 s move.
      Frames(20);
      EXPECT_FLOAT_EQ(t().Position().x, c.atEnd ? 4.0f : before);
      EXPECT_EQ(completed, c.callback ? 1 : 0);
      tween.Complete(true);  // an ended tween ignores its handle
      EXPECT_EQ(completed, c.callback ? 1 : 0);
    }
  }
}

TEST_F(TweenTest, ByTargetControlReachesOnlyThatTarget) {
  GameObject* other = scene().CreateObject("Other");
  int aDone = 0, bDone = 0, callDone = 0;
  // Starts four tweens: two on the first transform, one on the other transform and one delayed
  // call on the other object. The counts returned below depend on this split.
  auto start = [&] {
    t().SetPosition(Vec3(0));
    other->transform().SetPosition(Vec3(0));
    Tweens::Move(t(), Vec3(4, 0, 0), 1).OnComplete([&] { ++aDone; });
    // The scale is not reset between rounds, so after the first one this runs from 3 to 3. It
    // still counts as a tween.
    Tweens::Scale(t(), 3, 1).OnComplete([&] { ++aDone; });
    Tweens::Move(other->transform(), Vec3(0, 4, 0), 1).OnComplete([&] { ++bDone; });
    // Aimed at the object and not at its transform, which are separate targets: ending the tweens
    // of one leaves those of the other alone.
    Tweens::DelayedCall(other, 0.5f, [&] { ++callDone; });
    Frames(1);
  };

  start();
  EXPECT_TRUE(Tweens::IsTweening(t()));
  EXPECT_EQ(Tweens::Complete(t()), 2);  // without callbacks unless asked
  EXPECT_FALSE(Tweens::IsTweening(t()));
  ExpectNear(t().Position(), Vec3(4, 0, 0));
  ExpectNear(t().LocalScale(), Vec3(3));
  EXPECT_EQ(aDone, 0);
  EXPECT_TRUE(Tweens::IsTweening(other->transform()));
  EXPECT_EQ(Tweens::Kill(other), 1);  // the delayed call aimed at the object itself
  // 1.25 s more, past the end of the other move and past the time at which the killed call would
  // have run.
  Frames(10);
  EXPECT_EQ(callDone, 0);
  EXPECT_EQ(bDone, 1);
  ExpectNear(other->transform().Position(), Vec3(0, 4, 0));

  // callDone needs no reset here, because the call of the first round was killed and it is still
  // 0.
  aDone = bDone = 0;
  start();
  EXPECT_EQ(Tweens::Complete(t(), true), 2);
  EXPECT_EQ(aDone, 2);
  // One and not two: the delayed call has the object as its target, survives this and is counted
  // below.
  EXPECT_EQ(Tweens::Kill(other->transform()), 1);
  const Vec3 stopped = other->transform().Position();
  Frames(10);
  EXPECT_EQ(bDone, 0);
  EXPECT_EQ(other->transform().Position(), stopped);
  EXPECT_EQ(callDone, 1);

  aDone = bDone = callDone = 0;
  start();
  EXPECT_EQ(Tweens::ActiveCount(), 4);
  EXPECT_EQ(Tweens::CompleteAll(true), 4);
  // Two from the first transform, one from the other and one from the delayed call. The sum has to
  // stay at 4 after the next round, since killing runs no callbacks.
  EXPECT_EQ(aDone + bDone + callDone, 4);
  start();
  EXPECT_EQ(Tweens::KillAll(), 4);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  Frames(10);
  EXPECT_EQ(aDone + bDone + callDone, 4);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensWithoutCallbacks) {
  struct Case {
    const char* name;
    bool immediate;
  };
  for (Case c : {Case{"destroyed at the end of a frame", false}, Case{"destroyed at once", true}}) {
    SCOPED_TRACE(c.name);
    GameObject* victim = scene().CreateObject("Victim");
    // Must not be used once the victim is destroyed; the check after that goes through
    // victimTarget.
    Transform* vt = &victim->transform();
    GameObject* bystander = scene().CreateObject("Bystander");
    int called = 0;
    Tween move = Tweens::Move(*vt, Vec3(5), 1).OnComplete([&] { ++called; });
    Tween call = Tweens::DelayedCall(victim, 0.5f, [&] { ++called; });
    Sequence seq = Tweens::NewSequence();
    // The first part moves the bystander and the second scales the victim, so the victim is lost
    // while its own part has not begun. That must still end the whole sequence.
    seq.Append(Tweens::Move(bystander->transform(), Vec3(1), 0.25f))
        .Append(Tweens::Scale(*vt, 2, 0.25f))
        .OnComplete([&] { ++called; });
    Tween survivor = Tweens::Scale(bystander->transform(), 2, 1);
    Frames(1);
    const TweenTarget victimTarget(*vt);  // taken while the transform still exists
    if (c.immediate)
      scene().DestroyImmediate(victim);
    else
      scene().Destroy(victim);  // gone at the end of the next frame
    // Two frames, because a deferred destroy takes effect at the end of the first. Only 0.375 s
    // have passed in all, less than any of these tweens needs, so an inactive one was ended by the
    // loss and not by its time.
    Frames(2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_FALSE(seq.IsActive()) << "a sequence holding a tween of the lost object ends too";
    EXPECT_TRUE(survivor.IsActive());
    EXPECT_EQ(Tweens::Complete(victimTarget), 0);  // nothing left to write to the lost object
    // Brings the total to 13 frames, or 1.625 s: the survivor has run its full second, and any
    // callback of the lost object would have fired.
    Frames(10);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(survivor.IsActive());
    // Clears the scene for the next case, which makes its own pair of objects.
    scene().DestroyImmediate(bystander);
  }
}

// ---- Sequences --------------------------------------------------------------

TEST_F(TweenTest, SequenceChainsAppendedTweensAndJoinsStartTogether) {
  t().SetPosition(Vec3(0));
  std::vector<std::string> events;
  Sequence seq = Tweens::NewSequence();
  // The timeline in seconds: first move 0 to 1 with the turn joined at 0 to 0.25, second move 1 to
  // 2, scale inserted at 0.5 to 1, interval 2 to 2.5, callback at 2.5. The joined and inserted
  // tweens lie within the moves and add nothing to the length.
  seq.Append(Tweens::Move(t(), Vec3(2, 0, 0), 1).SetEase(Ease::Linear))
      .Join(Tweens::Rotate(t(), Euler(0, 90, 0), 0.25f).OnComplete([&] {
        events.push_back("turned");
      }))
      .Append(Tweens::Move(t(), Vec3(2, 0, 4), 1).SetEase(Ease::Linear).OnStart([&] {
        events.push_back("second");
      }))
      .Insert(0.5f, Tweens::Scale(t(), 3, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { events.push_back("callback"); })
      .OnComplete([&] { events.push_back("done"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

  Frames(2);  // 0.25 s: the joined turn is already over
  EXPECT_EQ(events, std::vector<std::string>{"turned"});
  ExpectSameRotation(t().Rotation(), Euler(0, 90, 0));
  EXPECT_NEAR(t().Position().x, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(t().LocalScale().x, 1.0f);  // inserted at 0.5 s
  Frames(4);                                  // 0.75 s
  // Half-way through the inserted tween, which runs from 1 to 3.
  EXPECT_NEAR(t().LocalScale().x, 2.0f, 1e-5f);
  Frames(4);  // 1.25 s: the second move started where the first left off
  EXPECT_EQ(events.back(), "second");
  // A quarter of the second move: z goes from 0 to 4, so it is at 1, and x stays at the 2 reached
  // by the first.
  ExpectNear(t().Position(), Vec3(2, 0, 1));
  Frames(6);  // 2 s: moves over, the interval runs
  ExpectNear(t().Position(), Vec3(2, 0, 4));
  EXPECT_TRUE(seq.IsActive());
  // The appended callback has not run yet, as it waits for the interval to end.
  EXPECT_EQ(events.size(), 2u);
  Frames(4);  // 2.5 s
  EXPECT_EQ(events, (std::vector<std::string>{"turned", "second", "callback", "done"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, CompletingASequenceRunsItsTimelineInOrder) {
  for (bool withCallbacks : {true, false}) {
    SCOPED_TRACE(withCallbacks ? "with callbacks" : "without callbacks");
    t().SetPosition(Vec3(0));
    std::vector<std::string> events;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Move(t(), Vec3(1, 0, 0), 1).OnComplete([&] { events.push_back("a"); }))
        .AppendCallback([&] { events.push_back("b"); })
        .Append(Tweens::MoveY(t(), 3, 1).OnComplete([&] { events.push_back("c"); }))
        .OnComplete([&] { events.push_back("done"); });
    seq.SetDelay(5);  // completing in the delay still jumps to the end
    Frames(1);
    seq.Complete(withCallbacks);
    ExpectNear(t().Position(), Vec3(1, 3, 0));  // the second move started from the first's end
    // With callbacks, the tweens' own completions and the appended callback run in timeline order,
    // and the sequence's completion comes last. Without them, the appended callback is left out
    // too.
    const std::vector<std::string> expected = {"a", "b", "c", "done"};
    EXPECT_EQ(events, withCallbacks ? expected : std::vector<std::string>());
    EXPECT_FALSE(seq.IsActive());
  }
}

TEST_F(TweenTest, ASequenceRefusesTweensItCannotOwn) {
  Tween started = Tweens::Scale(t(), 2, 1);
  // One frame is enough for the tween to have begun, and a sequence refuses a tween that has.
  Frames(1);
  Sequence seq = Tweens::NewSequence();
  seq.Append(started);
  Tween twice = Tweens::Move(t(), Vec3(1), 1);
  Sequence other = Tweens::NewSequence();
  seq.Append(twice);
  // The second refusal: the tween already belongs to the first sequence, and two owners would both
  // drive it.
  other.Append(twice);
  EXPECT_EQ(Count(LogType::Error), 2);
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);  // only `twice` went in
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
  EXPECT_TRUE(started.IsActive());  // left alone, still playing by itself
  // One second, which finishes both the tween left on its own and the one inside the sequence.
  Frames(8);
  ExpectNear(t().LocalScale(), Vec3(2));
  ExpectNear(t().Position(), Vec3(1));
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
  Tweens::DelayedCall(0.25f, [] { throw std::runtime_error("boom"); });
  // Throws in its first frame, before the delayed call throws at 0.25 s. It also stands before the
  // healthy tween below, which must run all the same.
  Tween setter = Tweens::To(
      object_, [] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1);
  int later = 0;
  Tweens::Scale(t(), 2, 0.25f).OnComplete([&] { ++later; });
  Frames(2);
  EXPECT_EQ(later, 1);
  // One for each callback. The setter's tween must end at its first throw: if it ran again in the
  // second frame, there would be three.
  EXPECT_EQ(Count(LogType::Exception), 2);
  EXPECT_FALSE(setter.IsActive());
}

// ---- Shakes -----------------------------------------------------------------

TEST_F(TweenTest, ShakeFadesOutAndEndsWhereItStarted) {
  // A fixed seed makes the shake the same in each run, so the thresholds below cannot fail by
  // chance.
  Random::InitState(7);
  struct Case {
    const char* name;
    bool scale;
  };
  for (Case c : {Case{"position", false}, Case{"scale", true}}) {
    SCOPED_TRACE(c.name);
    // The axes differ, so a shake that ended at some default value instead of its start would be
    // noticed.
    const Vec3 start = c.scale ? Vec3(1, 2, 1) : Vec3(3, 1, -2);
    auto read = [&] { return c.scale ? t().LocalScale() : t().LocalPosition(); };
    c.scale ? t().SetLocalScale(start) : t().SetLocalPosition(start);
    const float strength = 0.3f;
    Tween shake = c.scale ? Tweens::ShakeScale(t(), 1.2f, strength, 10, 90)
                          : Tweens::ShakePosition(t(), 1.2f, strength, 10, 90);
    std::vector<float> offsets;  // distance from the start, frame by frame
    while (shake.IsActive()) {
      engine_.Tick(1.0 / 60);
      Vec3 d = read() - start;
      // The limit holds for each axis by itself; the length of the whole offset may be larger than
      // the strength.
      for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(d[i]), strength + 1e-5f);
      offsets.push_back(glm::length(d));
      // Stops the test if the shake never ends. It should take about 72 frames, 1.2 s at 60 a
      // second.
      ASSERT_LT(offsets.size(), 200u);
    }
    // Compared exactly: a small offset left behind would add up over many shakes.
    EXPECT_EQ(read(), start);
    // Makes the two windows of 24 frames below the first and last thirds without overlap, and
    // keeps the subtraction of 24 from going below zero.
    ASSERT_GE(offsets.size(), 72u);
    float early = 0, late = 0;
    for (size_t i = 0; i < 24; ++i) early = std::max(early, offsets[i]);
    for (size_t i = offsets.size() - 24; i < offsets.size(); ++i) late = std::max(late, offsets[i]);
    // Half of the strength at least, so a shake that hardly moves cannot pass as one that has
    // faded.
    EXPECT_GT(early, 0.15f);
    EXPECT_LT(late, early * 0.5f);
  }
}

TEST_F(TweenTest, ShakeTurnsBackEachStepAndCanSnap) {
  Random::InitState(3);
  t().SetLocalPosition(Vec3(0));
  // No randomness: every swing goes back along the same line, full strength.
  Tween line = Tweens::ShakePosition(t(), 1, Vec3(4), 4, 0, false, false);
  std::vector<Vec3> seen;
  // Eight frames are the whole second, so the last entry is the position after the end.
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    seen.push_back(t().LocalPosition());
  }
  // Four swings a second at eighth-second frames: frames 2, 4 and 6 are turning points.
  const Vec3 first = seen[1];
  EXPECT_NEAR(glm::length(first), 4.0f, 1e-3f);
  ExpectNear(seen[3], -first, 1e-3f);
  // The third swing is as long as the first, which shows that nothing fades here.
  ExpectNear(seen[5], first, 1e-3f);
  EXPECT_EQ(seen[7], Vec3(0));

  // Snapping keeps every value on whole units; completing mid-shake puts it back.
  t().SetLocalPosition(Vec3(0.5f, 0, 0));
  Tween snapped = Tweens::ShakePosition(t(), 1, 3.0f, 10, 90, true);
  // About 0.07 s of a shake that lasts 1 s, so it is still running when it is completed below.
  for (int i = 0; i < 4; ++i) {
    Frames(1, 1.0 / 60);
    Vec3 p = t().LocalPosition();
    EXPECT_EQ(p, glm::round(p));
  }
  Tweens::Complete(t());
  // The start lies between whole units on purpose: snapping applies while shaking, and the
  // position put back must not be rounded.
  EXPECT_EQ(t().LocalPosition(), Vec3(0.5f, 0, 0));
}

}  // namespace
