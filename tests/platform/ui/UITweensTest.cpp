// The UI tweens: opacity, colour, anchored position, size and slider value
// reach their end in their time, pass through the middle, and die with
// their target.
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UITweens.h"
#include "platform/ui/UiFixture.h"

namespace uitest {
namespace {

// Both tests put the components on one panel, start tweens on them and advance the headless
// runner's clock, then read the components back. The first runs five tweens side by side on one
// object and samples them midway and after the end. The second interrupts fades before their
// duration is up, once by a kill and once by destroying the object.
class UITweensTest : public UiTest {};

TEST_F(UITweensTest, EachTweenEndsOnItsValue) {
  RectTransform* rt = MakeRect("Panel", nullptr, Vec2(0.0f), Vec2(100, 100));
  auto* group = rt->gameObject().AddComponent<CanvasGroup>();
  auto* image = rt->gameObject().AddComponent<Image>();
  auto* slider = rt->gameObject().AddComponent<Slider>();
  group->alpha = 0;

  // Linear easing makes the midway values predictable: at 0.25 s of 0.5 s, alpha is near 0.5 and x
  // near 100, and the wide bounds leave room for frame steps.
  UITweens::DOFade(*group, 1, 0.5f).SetEase(Ease::Linear);
  UITweens::DOColor(*image, Vec4(1, 0, 0, 0.5f), 0.5f).SetEase(Ease::Linear);
  UITweens::DOAnchorPos(*rt, Vec2(200, -100), 0.5f).SetEase(Ease::Linear);
  UITweens::DOSizeDelta(*rt, Vec2(50, 300), 0.5f).SetEase(Ease::Linear);
  UITweens::DOValue(*slider, 0.8f, 0.5f).SetEase(Ease::Linear);
  runner_.RunSeconds(0.25);
  EXPECT_GT(group->alpha, 0.3f);
  EXPECT_LT(group->alpha, 0.7f);
  EXPECT_GT(rt->AnchoredPosition().x, 50);
  EXPECT_LT(rt->AnchoredPosition().x, 150);
  // Brings the total to 0.75 s, past every tween's 0.5 s.
  runner_.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_EQ(image->color, Vec4(1, 0, 0, 0.5f));
  ExpectVec(rt->AnchoredPosition(), Vec2(200, -100));
  ExpectVec(rt->SizeDelta(), Vec2(50, 300));
  EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
  // A graphic's own fade leaves its colour alone.
  UITweens::DOFade(*image, 0, 0.1f);
  runner_.RunSeconds(0.2);
  EXPECT_EQ(image->color, Vec4(1, 0, 0, 0));
}

TEST_F(UITweensTest, KillingOrDestroyingTheTargetStopsItsTweens) {
  RectTransform* rt = MakeRect("Panel", nullptr, Vec2(0.0f), Vec2(100, 100));
  auto* group = rt->gameObject().AddComponent<CanvasGroup>();
  group->alpha = 0;
  UITweens::DOFade(*group, 1, 1.0f);
  runner_.RunSeconds(0.2);
  // The count of 1 shows that the tween is found by its component's pointer.
  EXPECT_EQ(Tweens::Kill(group), 1);
  float stopped = group->alpha;
  runner_.RunSeconds(0.5);
  EXPECT_EQ(group->alpha, stopped);

  Tween fade = UITweens::DOFade(*group, 0, 1.0f);
  scene().DestroyImmediate(&rt->gameObject());
  // Shorter than the fade's 1 s, so an inactive handle cannot mean it simply finished.
  runner_.RunSeconds(0.5);
  EXPECT_FALSE(fade.IsActive());
}

}  // namespace
}  // namespace uitest
