// Direct pointer and keyboard input: events fed between frames take effect at
// the next frame's input stage, and down/up answers last that one frame.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/input/Input.h"

using namespace engine;

namespace {

// What Update saw of the left button and the pointer, frame by frame.
class ButtonWatcher : public Component {
 public:
  struct Seen {
    bool held, down, up;
    Vec2 position;
  };
  std::vector<Seen> seen;
  // Samples the static Input calls during the frame's update, so a test later checks what a
  // component saw at that moment, not the state left after the frame.
  void Update() override {
    seen.push_back({Input::GetMouseButton(0), Input::GetMouseButtonDown(0),
                    Input::GetMouseButtonUp(0), Input::MousePosition()});
  }
};

class InputTest : public ::testing::Test {
 protected:
  // The scene name must be registered before it can be loaded, and the watcher comes last because
  // it is created in the scene that the load made active.
  void SetUp() override {
    engine_.Scenes().Register("Test", [](Scene&) {});
    engine_.Scenes().LoadSceneNow("Test");
    watcher_ =
        engine_.Scenes().ActiveScene()->CreateObject("watcher")->AddComponent<ButtonWatcher>();
  }
  Engine engine_;
  // Declared after engine_ because it takes a reference to it; members are built in order of
  // declaration and destroyed in reverse.
  HeadlessRunner runner_{engine_};
  ButtonWatcher* watcher_ = nullptr;
};

TEST_F(InputTest, PointerEventsApplyAtTheNextFrameAndDownUpLastOneFrame) {
  for (bool touch : {false, true}) {
    // The same watcher serves the mouse pass and the touch pass. Without the clear, the second
    // pass would hold eight records and fail the size check.
    watcher_->seen.clear();
    runner_.Press(Vec2(10, 20), touch);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "nothing changes before the frame";
    runner_.RunFrame();
    runner_.Move(Vec2(30, 40), touch);
    runner_.RunFrame();
    runner_.Release(Vec2(50, 60), touch);
    // The first of these frames sees the release; the second has no new event and shows that the
    // up answer has gone.
    runner_.RunFrames(2);
    ASSERT_EQ(watcher_->seen.size(), 4u);
    const auto& s = watcher_->seen;
    EXPECT_TRUE(s[0].held && s[0].down && !s[0].up) << "touch " << touch;
    EXPECT_EQ(s[0].position, Vec2(10, 20));
    EXPECT_TRUE(s[1].held && !s[1].down && !s[1].up) << "touch " << touch;
    EXPECT_EQ(s[1].position, Vec2(30, 40));
    EXPECT_TRUE(!s[2].held && !s[2].down && s[2].up) << "touch " << touch;
    EXPECT_EQ(s[2].position, Vec2(50, 60));
    EXPECT_TRUE(!s[3].held && !s[3].down && !s[3].up) << "touch " << touch;
  }
}

// Both edges are kept although the button ends the frame released, so a click shorter than a frame
// is not lost. The position is that of the later event, (6, 6).
TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreBothSeenInOrder) {
  runner_.Press(Vec2(5, 5));
  runner_.Release(Vec2(6, 6));
  runner_.RunFrame();
  ASSERT_EQ(watcher_->seen.size(), 1u);
  EXPECT_TRUE(watcher_->seen[0].down);
  EXPECT_TRUE(watcher_->seen[0].up);
  EXPECT_FALSE(watcher_->seen[0].held);
  EXPECT_EQ(watcher_->seen[0].position, Vec2(6, 6));
}

TEST_F(InputTest, KeysAndOtherMouseButtons) {
  Input::FeedKey(KeyCode::Escape, true);
  Input::FeedMouseButton(1, true);
  runner_.RunFrame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Input::FeedKey(KeyCode::Escape, true);  // key repeat is not a new press
  runner_.RunFrame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Input::FeedKey(KeyCode::Escape, false);
  runner_.RunFrame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  runner_.RunFrame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetMouseButton(7)) << "an unknown button is never held";

  // The lookup accepts a name in lower case, and an unknown name gives an empty optional, not some
  // default key.
  EXPECT_EQ(KeyCodeFromName("alpha1"), KeyCode::Alpha1);
  EXPECT_STREQ(KeyCodeName(KeyCode::BackQuote), "BackQuote");
  EXPECT_EQ(KeyCodeFromName("NoSuchKey"), std::nullopt);
}

// Pieces fed before the same frame are joined in order, and the next frame empties the string even
// when nothing new is typed.
TEST_F(InputTest, TypedTextLastsOneFrame) {
  Input::FeedText("ab");
  Input::FeedText("ç");
  runner_.RunFrame();
  EXPECT_EQ(Input::InputString(), "abç");
  runner_.RunFrame();
  EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputTest, EachEngineHasItsOwnInputState) {
  runner_.Press(Vec2(1, 1));
  runner_.RunFrame();
  {
    Engine inner;  // becomes the current engine until it goes
    inner.Tick(1.0 / 60);
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::FeedKey(KeyCode::A, true);
    inner.Tick(1.0 / 60);
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
  }
  // With inner destroyed, the static calls answer for engine_ again: its button is still held
  // without another frame, and the A key fed to inner has not leaked into it.
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST_F(InputTest, RunnerAdvancesAFixedStepAndStopsAtAPredicate) {
  // Both runners drive the same engine, so its frame count runs on between them: 3 frames here, 7
  // more up to 10, then 5 for the predicate that never holds, then 30 for half a second at 1/60 s,
  // which makes 45.
  HeadlessRunner slow(engine_, 0.5);
  slow.RunFrames(3);
  EXPECT_DOUBLE_EQ(engine_.GetTime().realtime, 1.5);
  EXPECT_TRUE(runner_.RunUntil([this] { return engine_.GetTime().frameCount == 10; }, 100));
  EXPECT_EQ(engine_.GetTime().frameCount, 10);
  EXPECT_FALSE(runner_.RunUntil([] { return false; }, 5));
  EXPECT_EQ(engine_.GetTime().frameCount, 15);
  runner_.RunSeconds(0.5);
  EXPECT_EQ(engine_.GetTime().frameCount, 45);
}

}  // namespace
