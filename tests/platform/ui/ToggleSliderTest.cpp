// Toggles and sliders driven through the pointer.
#include <vector>

#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFixture.h"

namespace uitest {
namespace {

class ToggleSliderTest : public UiTest {
 protected:
  // A 400x400 slider in the middle of the screen; its fill and its handle
  // area fill it, the handle is 40 wide.
  Slider* MakeSlider(Slider::Direction direction) {
    Image* background = MakeImage("Slider", nullptr, Vec2(0.0f), Vec2(400, 400));
    auto* slider = background->gameObject().AddComponent<Slider>();
    RectTransform& area = background->rectTransform();
    auto* fill = RectTransform::CreateObject(scene(), "Fill", &area.transform());
    fill->Stretch();
    fill->gameObject().AddComponent<Image>()->raycastTarget = false;
    auto* handle = MakeRect("Handle", &area, Vec2(0.0f), Vec2(40, 40));
    handle->gameObject().AddComponent<Image>();
    slider->SetDirection(direction);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->onValueChanged.AddListener([this](float v) { values_.push_back(v); });
    return slider;
  }
  std::vector<float> values_;
};

TEST_F(ToggleSliderTest, ATogglesClickFlipsItAndShowsItsMark) {
  Image* background = MakeImage("Toggle", nullptr, Vec2(0.0f), Vec2(80, 80));
  auto* toggle = background->gameObject().AddComponent<Toggle>();
  Image* mark = MakeImage("Mark", &background->rectTransform(), Vec2(0.0f), Vec2(40, 40));
  mark->raycastTarget = false;
  toggle->SetCheckmark(mark);
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
  EXPECT_EQ(mark->tint.a, 0.0f);

  runner_.Tap(CenterOf(*toggle));
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(mark->tint.a, 1.0f);
  runner_.Tap(CenterOf(*toggle));
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  // Setting the same state, or setting it quietly, tells nobody.
  toggle->SetIsOn(false);
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_EQ(mark->tint.a, 1.0f);
  toggle->interactable = false;
  runner_.Tap(CenterOf(*toggle));
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(changes.size(), 2u);
}

struct DirectionCase {
  Slider::Direction direction;
  float expected;  // after a press a quarter from the left, a quarter from the top
};

TEST_F(ToggleSliderTest, APressJumpsTheValueAlongTheSlidersDirection) {
  using D = Slider::Direction;
  const DirectionCase cases[] = {{D::LeftToRight, 0.25f},
                                 {D::RightToLeft, 0.75f},
                                 {D::BottomToTop, 0.75f},
                                 {D::TopToBottom, 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    Slider* slider = MakeSlider(c.direction);
    runner_.Tap(Screen(Vec2(-100, 100)));
    EXPECT_NEAR(slider->Value(), c.expected, 1e-4f);
    // The fill covers the share of the value, from the start side.
    Rect fill = slider->FillRect()->ScreenRect();
    bool horizontal = c.direction == D::LeftToRight || c.direction == D::RightToLeft;
    EXPECT_NEAR(horizontal ? fill.width : fill.height, 400 * c.expected, 1e-3f);
    bool fromMax = c.direction == D::RightToLeft || c.direction == D::TopToBottom;
    float startEdge =
        horizontal ? (fromMax ? fill.xMax() : fill.xMin) : (fromMax ? fill.yMax() : fill.yMin);
    float sliderEdge = horizontal ? (fromMax ? 700.0f : 300.0f) : (fromMax ? 1200.0f : 800.0f);
    EXPECT_NEAR(startEdge, sliderEdge, 1e-3f);
    slider->gameObject().SetActive(false);
  }
}

TEST_F(ToggleSliderTest, DraggingFollowsThePointerAndStopsAtTheEnds) {
  Slider* slider = MakeSlider(Slider::Direction::LeftToRight);
  slider->SetMinValue(10);
  slider->SetMaxValue(20);
  slider->SetWholeNumbers(true);
  values_.clear();
  runner_.Press(Screen(Vec2(-200, 0)));  // the left end
  Frames(1);
  EXPECT_EQ(slider->Value(), 10);
  runner_.Move(Screen(Vec2(-118, 0)));  // 20.5% along: rounds to 12
  Frames(1);
  EXPECT_EQ(slider->Value(), 12);
  runner_.Move(Screen(Vec2(900, 0)));  // far past the right end
  Frames(1);
  runner_.Release(Screen(Vec2(900, 0)));
  Frames(1);
  EXPECT_EQ(slider->Value(), 20);
  EXPECT_EQ(values_, (std::vector<float>{12, 20}));
  // The handle sits at the value.
  ExpectVec(slider->HandleRect()->ScreenCenter(), Screen(Vec2(200, 0)));
}

TEST_F(ToggleSliderTest, PressingTheHandleKeepsItsOffset) {
  Slider* slider = MakeSlider(Slider::Direction::LeftToRight);
  slider->SetValue(0.5f);
  values_.clear();
  runner_.Press(Screen(Vec2(10, 0)));  // on the handle, right of its centre
  Frames(1);
  EXPECT_EQ(slider->Value(), 0.5f);
  runner_.Move(Screen(Vec2(50, 0)));
  Frames(1);
  EXPECT_NEAR(slider->Value(), 0.6f, 1e-4f);
  runner_.Release(Screen(Vec2(50, 0)));
  Frames(1);
}

TEST_F(ToggleSliderTest, ValuesSetFromCodeAreClampedAndTold) {
  Slider* slider = MakeSlider(Slider::Direction::LeftToRight);
  values_.clear();
  slider->SetValue(1.5f);
  slider->SetValue(1.0f);  // no change, no call
  slider->SetValue(-3);
  slider->SetValueWithoutNotify(0.3f);
  EXPECT_EQ(values_, (std::vector<float>{1, 0}));
  EXPECT_NEAR(slider->NormalizedValue(), 0.3f, 1e-6f);
  // A health bar: not interactable, the pointer leaves it alone.
  slider->interactable = false;
  runner_.Tap(Screen(Vec2(150, 0)));
  EXPECT_NEAR(slider->Value(), 0.3f, 1e-6f);
}

}  // namespace
}  // namespace uitest
