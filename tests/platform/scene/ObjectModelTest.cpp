// The object model: lifecycle order, destruction timing, weak handles,
// scenes and their loading, and exceptions caught at the frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// Ticks the engine by hand and checks what components and objects go through between frames.
// Recorder components write their hooks into the fixture's journal, which a test compares with the
// expected order, often after clearing it just before the step of interest. Counter supplies
// coroutines for the waiting and stopping tests, Thrower a hook that fails. Objects can be made
// only once a scene is active, which SetUp sees to, while scene loads and ordinary destruction
// take effect only when a frame runs.
constexpr double kStep = 1.0 / 60.0;

// Records every hook it receives into a shared journal.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string tag)
      : journal_(journal), tag_(std::move(tag)) {}
  void InjectDependencies(Container&) override { Note("inject"); }
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* what) { journal_.push_back(tag_ + ":" + what); }
  // Borrowed, not owned. Recorders on different objects can share one journal, so the tags show
  // the order of hooks across objects as well.
  std::vector<std::string>& journal_;
  std::string tag_;
};

class ObjectModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetMirrorToStderr(false);
    engine_.Scenes().Register("Test", [](Scene&) {});
    engine_.Scenes().LoadSceneNow("Test");
  }
  // The mirror is a setting of the whole process, not of this engine, so it has to be turned back
  // on for the tests that follow.
  void TearDown() override { Log::SetMirrorToStderr(true); }
  Scene& scene() { return *engine_.Scenes().ActiveScene(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Tick(kStep);
  }
  std::vector<std::string> journal_;  // outlives the engine: hooks write to it at shutdown
  Engine engine_;
};

TEST_F(ObjectModelTest, HooksRunInLifecycleOrder) {
  Container container;
  Template tmpl{"Thing", [this](GameObject& root) { root.AddComponent<Recorder>(journal_, "a"); }};
  GameObject* object = scene().Instantiate(tmpl, Vec3(0), Quat(1, 0, 0, 0), nullptr, &container);
  // Start is missing here because it waits for the first frame, where it runs just before the
  // first update.
  EXPECT_EQ(journal_, (std::vector<std::string>{"a:inject", "a:awake", "a:enable"}));
  Frames(1);
  EXPECT_EQ(journal_.back(), "a:update");
  EXPECT_EQ(journal_[3], "a:start");
  object->SetActive(false);
  EXPECT_EQ(journal_.back(), "a:disable");
  object->SetActive(true);
  EXPECT_EQ(journal_.back(), "a:enable");
  journal_.clear();
  scene().Destroy(object);
  EXPECT_TRUE(journal_.empty()) << "destruction waits for the end of the frame";
  Frames(1);
  // An object marked for destruction still gets its update in that frame. There is also no second
  // start, although the object was switched off and on before.
  EXPECT_EQ(journal_, (std::vector<std::string>{"a:update", "a:disable", "a:destroy"}));
}

TEST_F(ObjectModelTest, InjectionReachesEveryComponentOfTheTreeBeforeAnyWakes) {
  // The builder adds components at both levels while their hooks are held back. Injecting the
  // whole tree first means an Awake may already use another component of the tree that relies on
  // what was injected.
  Template tmpl{"Tree", [this](GameObject& root) {
                  root.AddComponent<Recorder>(journal_, "root");
                  GameObject* child = root.GetScene().CreateObject("child", &root.transform());
                  child->AddComponent<Recorder>(journal_, "child");
                }};
  Container container;
  scene().Instantiate(tmpl, nullptr, &container);
  ASSERT_GE(journal_.size(), 4u);
  EXPECT_EQ(journal_[0], "root:inject");
  EXPECT_EQ(journal_[1], "child:inject");
  EXPECT_EQ(journal_[2], "root:awake");
}

TEST_F(ObjectModelTest, InactiveObjectWakesOnFirstActivation) {
  GameObject* object = scene().CreateObject("sleeper");
  object->SetActive(false);
  object->AddComponent<Recorder>(journal_, "s");
  // On an inactive object even Awake is put off, so a component cannot count on it having run
  // right after AddComponent.
  EXPECT_TRUE(journal_.empty());
  object->SetActive(true);
  EXPECT_EQ(journal_, (std::vector<std::string>{"s:awake", "s:enable"}));
}

TEST_F(ObjectModelTest, DisablingAComponentSkipsItsUpdates) {
  GameObject* object = scene().CreateObject("o");
  auto* r = object->AddComponent<Recorder>(journal_, "r");
  Frames(1);
  r->SetEnabled(false);
  // Also drops the entry that disabling has just written, so whatever appears next comes from the
  // frames alone.
  journal_.clear();
  Frames(2);
  EXPECT_TRUE(journal_.empty());
  r->SetEnabled(true);
  EXPECT_EQ(journal_, (std::vector<std::string>{"r:enable"}));
}

TEST_F(ObjectModelTest, DestroyTimings) {
  GameObject* late = scene().CreateObject("late");
  GameObject* now = scene().CreateObject("now");
  // Weak handles turn false once their object is gone. The raw pointers do not, and must not be
  // used after the destruction.
  Weak<GameObject> lateHandle(late), nowHandle(now);
  scene().Destroy(late, 0.5f);
  scene().DestroyImmediate(now);
  EXPECT_FALSE(nowHandle);
  // Half a second is 30 ticks: 29 stop short at about 0.48 s, and two more reach 31, leaving one
  // tick to spare for rounding.
  Frames(29);
  EXPECT_TRUE(lateHandle) << "half a second has not passed yet";
  Frames(2);
  EXPECT_FALSE(lateHandle);
}

TEST_F(ObjectModelTest, DestroyingAParentDestroysItsChildren) {
  GameObject* parent = scene().CreateObject("parent");
  GameObject* child = scene().CreateObject("child", &parent->transform());
  child->AddComponent<Recorder>(journal_, "child");
  Weak<GameObject> childHandle(child);
  scene().DestroyImmediate(parent);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(journal_.back(), "child:destroy");
}

TEST_F(ObjectModelTest, WorldTransformFollowsTheParentChain) {
  GameObject* parent = scene().CreateObject("parent");
  parent->transform().SetPosition(Vec3(1, 0, 0));
  parent->transform().SetRotation(Euler(0, 90, 0));
  parent->transform().SetLocalScale(Vec3(2));
  GameObject* child = scene().CreateObject("child", &parent->transform());
  child->transform().SetLocalPosition(Vec3(0, 0, 1));
  // Scale, then rotation, then position of the parent: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
  // 0), and with the parent at x = 1 ends at x = 3.
  Vec3 p = child->transform().Position();
  EXPECT_NEAR(p.x, 3, 1e-5);  // +z turned by 90 degrees about y is +x, scaled by 2
  EXPECT_NEAR(p.z, 0, 1e-5);
  // Passing true keeps the place in the world, so the parent's scale of 2 has to move into the
  // child's own local scale.
  child->transform().SetParent(nullptr, true);
  EXPECT_NEAR(child->transform().Position().x, 3, 1e-5);
  EXPECT_NEAR(child->transform().LocalScale().x, 2, 1e-5);
}

TEST_F(ObjectModelTest, ComponentSearchInChildrenAndAncestors) {
  GameObject* root = scene().CreateObject("root");
  GameObject* mid = scene().CreateObject("mid", &root->transform());
  GameObject* leaf = scene().CreateObject("leaf", &mid->transform());
  auto* onMid = mid->AddComponent<Recorder>(journal_, "mid");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), onMid);
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), onMid);
  // GetComponent looks at the object itself only, while the other two searches walk down or up the
  // tree.
  EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
  mid->SetActive(false);
  // The search downwards skips inactive objects unless true is passed.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), onMid);
}

// A component whose routine counts frames and seconds.
class Counter : public Component {
 public:
  int steps = 0;
  // Never ends by itself; it stops only when its owner is deactivated or destroyed. Counting
  // before the wait makes the first step fall inside StartRoutine.
  Routine EveryFrame() {
    while (true) {
      ++steps;
      co_await NextFrame();
    }
  }
  Routine AfterSeconds(float seconds, bool* done) {
    co_await WaitSeconds(seconds);
    *done = true;
  }
  Routine AfterReal(float seconds, bool* done) {
    co_await WaitRealSeconds(seconds);
    *done = true;
  }
  // The coroutine keeps both pointers across its waits, so the flags must live for as long as it
  // can still be resumed.
  Routine Until(const bool* flag, bool* done) {
    co_await WaitUntil([flag] { return *flag; });
    *done = true;
  }
};

TEST_F(ObjectModelTest, RoutineWaits) {
  auto* c = scene().CreateObject("c")->AddComponent<Counter>();
  c->StartRoutine(c->EveryFrame());
  EXPECT_EQ(c->steps, 1) << "the first step runs at once";
  Frames(3);
  EXPECT_EQ(c->steps, 4);

  bool scaledDone = false, realDone = false, untilDone = false, flag = false;
  c->StartRoutine(c->AfterSeconds(0.5f, &scaledDone));
  c->StartRoutine(c->AfterReal(0.5f, &realDone));
  c->StartRoutine(c->Until(&flag, &untilDone));
  // At half speed 31 ticks are about 0.52 s of real time but only 0.26 s of scaled time. After 30
  // more, scaled time is at about 0.51 s and the other wait ends too.
  Time::SetTimeScale(0.5f);
  Frames(31);
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(scaledDone) << "scaled time runs at half speed";
  Frames(30);
  EXPECT_TRUE(scaledDone);
  EXPECT_FALSE(untilDone);
  flag = true;
  Frames(1);
  EXPECT_TRUE(untilDone);
}

TEST_F(ObjectModelTest, RoutinesStopWithTheirOwner) {
  GameObject* object = scene().CreateObject("c");
  auto* c = object->AddComponent<Counter>();
  c->StartRoutine(c->EveryFrame());
  object->SetActive(false);
  // Switching the object back on does not bring its routines back; a component that needs one must
  // start it again.
  object->SetActive(true);
  int steps = c->steps;
  Frames(2);
  EXPECT_EQ(c->steps, steps) << "deactivation stops routines";

  bool done = false;
  c->StartRoutine(c->AfterSeconds(0.1f, &done));
  scene().DestroyImmediate(object);
  EXPECT_EQ(engine_.Routines().Count(), 1u);  // dropped at the next pass
  // The wait of 0.1 s would be over after about 6 ticks, so 10 are enough to show that the routine
  // was dropped and not just late.
  Frames(10);
  EXPECT_FALSE(done);
  EXPECT_EQ(engine_.Routines().Count(), 0u);
}

TEST_F(ObjectModelTest, InvokeRunsOnceAfterScaledDelay) {
  auto* c = scene().CreateObject("c")->AddComponent<Counter>();
  int calls = 0;
  c->Invoke([&calls] { ++calls; }, 0.25f);
  // A delay of 0.25 s is 15 ticks: nothing may happen by 14, the call has come by 16, and 30 more
  // frames show that it does not repeat.
  Frames(14);
  EXPECT_EQ(calls, 0);
  Frames(2);
  EXPECT_EQ(calls, 1);
  Frames(30);
  EXPECT_EQ(calls, 1);
}

class Thrower : public Component {
 public:
  int updates = 0;
  void Update() override {
    ++updates;
    throw std::runtime_error("boom");
  }
};

TEST_F(ObjectModelTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  std::vector<LogMessage> messages;
  int id = Log::Subscribe([&](const LogMessage& m) { messages.push_back(m); });
  // Made before the recorder, so its exception comes up first in the frame and would cut off the
  // recorder's update if it were not caught for each component.
  auto* thrower = scene().CreateObject("t")->AddComponent<Thrower>();
  auto* recorder = scene().CreateObject("r")->AddComponent<Recorder>(journal_, "r");
  (void)recorder;
  Frames(2);
  Log::Unsubscribe(id);
  // Two updates in two frames: a component that throws is not switched off and will throw again in
  // the next frame.
  EXPECT_EQ(thrower->updates, 2);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].type, LogType::Exception);
  EXPECT_EQ(messages[0].text, "boom");
  EXPECT_EQ(journal_.back(), "r:update") << "later components still update";
}

TEST_F(ObjectModelTest, SceneLoadsAtTheNextFrameAndSurvivorsStay) {
  engine_.Scenes().Register("Other", [this](Scene& s) {
    s.CreateObject("fresh")->AddComponent<Recorder>(journal_, "fresh");
  });
  std::vector<std::string> changes;
  engine_.Scenes().AddActiveSceneChangedListener(
      [&](const std::string& from, const std::string& to) { changes.push_back(from + ">" + to); });
  GameObject* survivor = scene().CreateObject("survivor");
  // Exempts this object from the clearing of the old scene; the goner below, made the same way
  // without this call, is destroyed by the load.
  engine_.Scenes().DontDestroyOnLoad(survivor);
  Weak<GameObject> survivorHandle(survivor);
  Weak<GameObject> goner(scene().CreateObject("goner"));

  EXPECT_TRUE(engine_.Scenes().LoadScene("Other"));
  EXPECT_EQ(engine_.Scenes().ActiveName(), "Test") << "loading waits for the frame boundary";
  Frames(1);
  EXPECT_EQ(engine_.Scenes().ActiveName(), "Other");
  EXPECT_TRUE(survivorHandle);
  EXPECT_FALSE(goner);
  EXPECT_EQ(changes, (std::vector<std::string>{"Test>Other"}));
  EXPECT_EQ(journal_.front(), "fresh:awake");

  // A name that was never registered is refused at the call itself, and the running scene stays as
  // it is.
  EXPECT_FALSE(engine_.Scenes().LoadScene("Nowhere"));
  Frames(1);
  EXPECT_EQ(engine_.Scenes().ActiveName(), "Other");
}

TEST(ContainerTest, LazyBindingIsMadeOnFirstRequestOnly) {
  Container c;
  int made = 0;
  // The container is given a plain pointer to this value, which must therefore outlive the lambda
  // that returns it; being static, it does.
  static int value = 7;
  c.BindLazy<int>([&made] {
    ++made;
    return &value;
  });
  EXPECT_EQ(made, 0);
  EXPECT_EQ(*c.Resolve<int>(), 7);
  c.Resolve<int>();
  EXPECT_EQ(made, 1);
  // A type without a binding throws, so a caller never has to test the result for null.
  EXPECT_THROW(c.Resolve<double>(), std::runtime_error);
}

}  // namespace

namespace {

TEST_F(ObjectModelTest, MovingUnderAnInactiveParentStopsAndMovingBackWakes) {
  GameObject* hidden = scene().CreateObject("hidden");
  hidden->SetActive(false);
  GameObject* mover = scene().CreateObject("mover");
  mover->AddComponent<Recorder>(journal_, "m");
  // Removes the awake and enable entries from adding the component, leaving only what the change
  // of parent causes.
  journal_.clear();
  mover->transform().SetParent(&hidden->transform());
  EXPECT_EQ(journal_, (std::vector<std::string>{"m:disable"}));
  // The mover itself was never switched off. Whether it runs depends on its ancestors as well, so
  // leaving the hidden parent is enough to enable it again.
  mover->transform().SetParent(nullptr);
  EXPECT_EQ(journal_.back(), "m:enable");

  // Built asleep under the hidden parent, it wakes when it is moved out.
  GameObject* late = scene().CreateObject("late", &hidden->transform());
  late->AddComponent<Recorder>(journal_, "late");
  late->transform().SetParent(nullptr);
  EXPECT_EQ(journal_.back(), "late:enable");
}

TEST_F(ObjectModelTest, ATemplateThatFailsLeavesNothingBehind) {
  Template broken{"Broken", [this](GameObject& root) {
                    root.AddComponent<Recorder>(journal_, "half");
                    throw std::runtime_error("bad template");
                  }};
  // The exception reaches the caller, but only after the half-built tree has been taken out of the
  // scene, so Find sees nothing of it.
  EXPECT_THROW(scene().Instantiate(broken, nullptr), std::runtime_error);
  EXPECT_EQ(scene().Find("Broken"), nullptr);
  EXPECT_TRUE(journal_.empty()) << "nothing of the failed tree woke";
  // The scene still builds afterwards.
  Template fine{"Fine",
                [this](GameObject& root) { root.AddComponent<Recorder>(journal_, "fine"); }};
  scene().Instantiate(fine, nullptr);
  // No container is passed here, so no inject entry comes before awake.
  EXPECT_EQ(journal_.front(), "fine:awake");
}

}  // namespace
