// Which element the pointer hits (canvas order, hierarchy order, canvas
// groups, clipping), how presses turn into clicks, hover tints, selection,
// and an event system that is switched off.
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiFixture.h"

namespace uitest {
namespace {

class EventSystemTest : public UiTest {};

TEST_F(EventSystemTest, TheTopMostTargetTakesTheClick) {
  int back = 0, front = 0, child = 0;
  Button* backButton = MakeButton("Back", nullptr, Vec2(0.0f), Vec2(200, 200), &back);
  // A child graphic without a handler passes its click up to the button.
  Image* label =
      MakeImage("Label", &backButton->gameObject().GetComponent<Image>()->rectTransform(),
                Vec2(0.0f), Vec2(50, 50));
  Vec2 centre = Screen(Vec2(0.0f));
  runner_.Tap(centre);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(events_->Pointer().hit.Get(), &label->gameObject());

  // A later sibling is drawn over it and takes the click.
  Button* frontButton = MakeButton("Front", nullptr, Vec2(50, 0), Vec2(200, 200), &front);
  runner_.Tap(centre);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(front, 1);

  // A canvas of a higher order is above both; of a lower order, below.
  Canvas* other = MakeCanvas("Other", 5);
  MakeButton("OnTop", &other->rectTransform(), Vec2(0.0f), Vec2(20, 20), &child);
  runner_.Tap(centre);
  EXPECT_EQ(child, 1);
  other->sortingOrder = -1;
  runner_.Tap(centre);
  EXPECT_EQ(child, 1);
  EXPECT_EQ(front, 2);

  // Not a raycast target: the pointer goes through.
  frontButton->gameObject().GetComponent<Image>()->raycastTarget = false;
  runner_.Tap(centre);
  EXPECT_EQ(back, 2);
  // Outside everything: nothing.
  runner_.Tap(Screen(Vec2(400, 0)));
  EXPECT_EQ(back + front + child, 5);
}

TEST_F(EventSystemTest, CanvasGroupsLetThroughOrHoldBackThePointer) {
  int below = 0, above = 0;
  MakeButton("Below", nullptr, Vec2(0.0f), Vec2(200, 200), &below);
  RectTransform* panel = MakeRect("Panel", nullptr, Vec2(0.0f), Vec2(300, 300));
  Button* aboveButton = MakeButton("Above", panel, Vec2(0.0f), Vec2(200, 200), &above);
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  Vec2 centre = Screen(Vec2(0.0f));

  struct Case {
    const char* name;
    float alpha;
    bool interactable, blocksRaycasts;
    int belowClicks, aboveClicks;
  };
  const Case cases[] = {
      {"open", 1, true, true, 0, 1},
      {"invisible but blocking", 0, true, true, 0, 1},
      {"not interactable: blocks, does not click", 1, false, true, 0, 0},
      {"not blocking: the pointer passes through", 1, true, false, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    below = above = 0;
    group->alpha = c.alpha;
    group->interactable = c.interactable;
    group->blocksRaycasts = c.blocksRaycasts;
    runner_.Tap(centre);
    EXPECT_EQ(below, c.belowClicks);
    EXPECT_EQ(above, c.aboveClicks);
    EXPECT_EQ(aboveButton->IsInteractable(), c.interactable);
  }

  // A nested group cannot switch back on what a group above switched off,
  // unless it ignores its parents.
  group->interactable = false;
  auto* inner = aboveButton->gameObject().AddComponent<CanvasGroup>();
  EXPECT_FALSE(aboveButton->IsInteractable());
  inner->ignoreParentGroups = true;
  EXPECT_TRUE(aboveButton->IsInteractable());
}

TEST_F(EventSystemTest, AMaskClipsThePointerToItsRect) {
  int clicks = 0;
  RectTransform* viewport = MakeRect("Viewport", nullptr, Vec2(0.0f), Vec2(100, 100));
  viewport->gameObject().AddComponent<RectMask2D>();
  MakeButton("Wide", viewport, Vec2(0.0f), Vec2(400, 50), &clicks);
  runner_.Tap(Screen(Vec2(40, 0)));
  EXPECT_EQ(clicks, 1);
  runner_.Tap(Screen(Vec2(150, 0)));  // on the button, outside the viewport
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(events_->IsPointerOverUI(Screen(Vec2(150, 0))));
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverThePressedControl) {
  int a = 0, b = 0;
  MakeButton("A", nullptr, Vec2(-200, 0), Vec2(100, 100), &a);
  MakeButton("B", nullptr, Vec2(200, 0), Vec2(100, 100), &b);
  runner_.Press(Screen(Vec2(-200, 0)));
  Frames(1);
  runner_.Move(Screen(Vec2(200, 0)));
  Frames(1);
  runner_.Release(Screen(Vec2(200, 0)));
  Frames(1);
  EXPECT_EQ(a + b, 0);
  // Sliding off and back on before letting go still clicks.
  runner_.Press(Screen(Vec2(-200, 0)));
  Frames(1);
  runner_.Move(Screen(Vec2(0, 0)));
  Frames(1);
  runner_.Release(Screen(Vec2(-210, 10)));
  Frames(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(EventSystemTest, ADisabledEventSystemLeavesEveryControlAlone) {
  int clicks = 0;
  Button* button = MakeButton("Button", nullptr, Vec2(0.0f), Vec2(100, 100), &clicks);
  Vec2 centre = Screen(Vec2(0.0f));
  events_->SetEnabled(false);
  EXPECT_EQ(EventSystem::Current(), nullptr);
  runner_.Tap(centre);
  EXPECT_EQ(events_->ClickAt(centre), nullptr);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPointerInside());
  // What is under the pointer is still known (taps on the game check it).
  EXPECT_TRUE(events_->IsPointerOverUI(centre));

  events_->SetEnabled(true);
  runner_.Tap(centre);
  EXPECT_EQ(clicks, 1);

  // Switched off in the middle of a press: the press is let go, no click.
  runner_.Press(centre);
  Frames(1);
  EXPECT_TRUE(button->IsPointerDown());
  events_->SetEnabled(false);
  EXPECT_FALSE(button->IsPointerDown());
  events_->SetEnabled(true);
  runner_.Release(centre);
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ClickAtGoesThroughTheSameRaycast) {
  int covered = 0, cover = 0;
  Button* coveredButton = MakeButton("Covered", nullptr, Vec2(0.0f), Vec2(100, 100), &covered);
  EXPECT_EQ(events_->Click(coveredButton->gameObject()), &coveredButton->gameObject());
  EXPECT_EQ(covered, 1);
  Button* coverButton = MakeButton("Cover", nullptr, Vec2(0.0f), Vec2(300, 300), &cover);
  EXPECT_EQ(events_->Click(coveredButton->gameObject()), &coverButton->gameObject());
  EXPECT_EQ(covered, 1);
  EXPECT_EQ(cover, 1);
  EXPECT_EQ(events_->ClickAt(Screen(Vec2(400, 400))), nullptr);
  // An object that is not a UI element is reported, not clicked.
  EXPECT_EQ(events_->Click(*scene().CreateObject("Plain")), nullptr);
  EXPECT_EQ(problems_.size(), 1u);
}

TEST_F(EventSystemTest, ControlsAreTintedByTheirState) {
  Button* button = MakeButton("Button", nullptr, Vec2(0.0f), Vec2(100, 100), nullptr);
  button->colors.highlightedColor = Vec4(0.9f, 0.9f, 0.9f, 1);
  button->colors.pressedColor = Vec4(0.5f, 0.5f, 0.5f, 1);
  button->colors.disabledColor = Vec4(0.3f, 0.3f, 0.3f, 0.5f);
  button->colors.fadeDuration = 0.1f;
  Graphic* graphic = button->TargetGraphic();
  ASSERT_NE(graphic, nullptr);
  Vec2 centre = Screen(Vec2(0.0f));

  runner_.Move(centre);
  Frames(1);
  EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Highlighted);
  EXPECT_GT(graphic->tint.r, 0.9f);  // fading, not there yet
  runner_.RunSeconds(0.1);
  EXPECT_NEAR(graphic->tint.r, 0.9f, 1e-4f);

  runner_.Press(centre);
  runner_.RunSeconds(0.2);
  EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Pressed);
  EXPECT_NEAR(graphic->tint.r, 0.5f, 1e-4f);
  runner_.Release(centre);
  runner_.Move(Screen(Vec2(400, 400)));
  runner_.RunSeconds(0.2);
  EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Selected);
  EXPECT_NEAR(graphic->tint.r, 1.0f, 1e-4f);

  button->interactable = false;
  runner_.RunSeconds(0.2);
  EXPECT_NEAR(graphic->tint.a, 0.5f, 1e-4f);
  // The tint is drawn: colour times tint.
  DrawList list = ui().BuildDrawList();
  ASSERT_EQ(list.quads.size(), 1u);
  EXPECT_NEAR(list.quads[0].color.r, 0.3f, 1e-4f);
  EXPECT_NEAR(list.quads[0].color.a, 0.5f, 1e-4f);
}

TEST_F(EventSystemTest, PressingSelectsAndPressingElsewhereDeselects) {
  Button* a = MakeButton("A", nullptr, Vec2(-200, 0), Vec2(100, 100), nullptr);
  Button* b = MakeButton("B", nullptr, Vec2(200, 0), Vec2(100, 100), nullptr);
  runner_.Tap(CenterOf(*a));
  EXPECT_EQ(events_->CurrentSelectedGameObject(), &a->gameObject());
  runner_.Tap(CenterOf(*b));
  EXPECT_EQ(events_->CurrentSelectedGameObject(), &b->gameObject());
  EXPECT_EQ(a->CurrentSelectionState(), Selectable::SelectionState::Normal);
  runner_.Tap(Screen(Vec2(0, 600)));
  EXPECT_EQ(events_->CurrentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, AnExceptionInAClickListenerIsLoggedAndTheOthersStillRun) {
  int clicks = 0;
  Button* button = MakeButton("Button", nullptr, Vec2(0.0f), Vec2(100, 100), nullptr);
  button->onClick.AddListener([] { throw std::runtime_error("listener failed"); });
  button->onClick.AddListener([&clicks] { ++clicks; });
  runner_.Tap(CenterOf(*button));
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(problems_.size(), 1u);
  EXPECT_NE(problems_[0].find("listener failed"), std::string::npos);
}

}  // namespace
}  // namespace uitest
