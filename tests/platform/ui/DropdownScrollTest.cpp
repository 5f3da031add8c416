// The drop-down list (opening, choosing, closing, placement, long lists)
// and the scroll view (drag, clamping, wheel, inertia, clicks on its items).
#include <string>
#include <vector>

#include "platform/ui/Dropdown.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

namespace uitest {
namespace {

class DropdownTest : public UiTest {
 protected:
  Dropdown* MakeDropdown(Vec2 position, std::vector<std::string> options) {
    Image* background = MakeImage("Dropdown", nullptr, position, Vec2(300, 60));
    auto* dropdown = background->gameObject().AddComponent<Dropdown>();
    auto* captionRect =
        RectTransform::CreateObject(scene(), "Label", &background->rectTransform().transform());
    captionRect->Stretch();
    dropdown->SetCaptionText(captionRect->gameObject().AddComponent<Text>());
    dropdown->AddOptions(options);
    dropdown->onValueChanged.AddListener([this](int v) { chosen_.push_back(v); });
    return dropdown;
  }
  std::vector<int> chosen_;
};

TEST_F(DropdownTest, ChoosingAnOptionSetsTheValueAndClosesTheList) {
  Dropdown* dropdown = MakeDropdown(Vec2(0.0f), {"Ascending", "Descending", "By type"});
  EXPECT_EQ(dropdown->CaptionText()->text, "Ascending");
  // Something drawn over the rest of the screen does not cover the list.
  Canvas* overlay = MakeCanvas("Overlay", 100);
  MakeImage("Cover", &overlay->rectTransform(), Vec2(0, -200), Vec2(1000, 300));

  events_->Click(*dropdown->gameObject().GetComponent<RectTransform>());
  ASSERT_TRUE(dropdown->IsExpanded());
  auto items = dropdown->Items();
  ASSERT_EQ(items.size(), 3u);
  // The list opens right below the dropdown, as wide as it.
  Rect first = items[0]->GetComponent<RectTransform>()->ScreenRect();
  ExpectRect(first, {350, 910, 300, 60});

  EXPECT_EQ(events_->Click(*items[2]), items[2]);
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 2);
  EXPECT_EQ(dropdown->CaptionText()->text, "By type");
  EXPECT_EQ(chosen_, (std::vector<int>{2}));
  Frames(1);
  EXPECT_EQ(scene().Find("Dropdown List"), nullptr);
  EXPECT_EQ(scene().Find("Blocker"), nullptr);

  // Pressing outside the list closes it and changes nothing.
  events_->Click(*dropdown->gameObject().GetComponent<RectTransform>());
  ASSERT_TRUE(dropdown->IsExpanded());
  events_->ClickAt(Screen(Vec2(-400, 800)));
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(chosen_.size(), 1u);
}

TEST_F(DropdownTest, NearTheBottomTheListOpensAbove) {
  Dropdown* dropdown = MakeDropdown(Vec2(0, -950), {"a", "b", "c"});  // bottom edge at y = 20
  events_->Click(*dropdown->gameObject().GetComponent<RectTransform>());
  ASSERT_TRUE(dropdown->IsExpanded());
  Rect last = dropdown->Items().back()->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(last.yMin, 80, 1e-3f);  // the list's bottom on the dropdown's top
}

TEST_F(DropdownTest, ALongListScrollsAndClipsItsHiddenRows) {
  std::vector<std::string> options;
  for (int i = 0; i < 10; ++i) options.push_back("Option " + std::to_string(i));
  Dropdown* dropdown = MakeDropdown(Vec2(0.0f), options);
  dropdown->maxVisibleItems = 4;
  events_->Click(*dropdown->gameObject().GetComponent<RectTransform>());
  auto items = dropdown->Items();
  ASSERT_EQ(items.size(), 10u);
  ASSERT_NE(scene().Find("Dropdown List")->GetComponent<ScrollRect>(), nullptr);
  // Row 7 lies below the visible four: a press there lands on the blocker.
  events_->Click(*items[7]);
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_TRUE(chosen_.empty());
}

class ScrollRectTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A 200x200 viewport (400..600, 900..1100) over a 200x1000 column of
    // ten 100-high buttons, starting at the top.
    Image* view = MakeImage("Scroll View", nullptr, Vec2(0.0f), Vec2(200, 200));
    view->gameObject().AddComponent<RectMask2D>();
    scroll_ = view->gameObject().AddComponent<ScrollRect>();
    content_ = RectTransform::CreateObject(scene(), "Content", &view->rectTransform().transform());
    content_->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    content_->SetPivot(Vec2(0.5f, 1));
    content_->SetSizeDelta(Vec2(0, 1000));
    content_->SetAnchoredPosition(Vec2(0.0f));
    for (int i = 0; i < 10; ++i)
      MakeButton("Row " + std::to_string(i), content_, Vec2(0, -50 - 100 * i), Vec2(200, 100),
                 &clicks_[i], Vec2(0.5f, 1));
    scroll_->SetContent(content_);
  }
  Button* MakeButton(const std::string& name, RectTransform* parent, Vec2 position, Vec2 size,
                     int* clicks, Vec2 anchor) {
    RectTransform* rt = MakeRect(name, parent, position, size, anchor);
    rt->gameObject().AddComponent<Image>();
    auto* b = rt->gameObject().AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  void Drag(Vec2 from, Vec2 to, int steps) {
    runner_.Press(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      runner_.Move(from + (to - from) * (static_cast<float>(i) / steps));
      Frames(1);
    }
    runner_.Release(to);
    Frames(1);
  }
  float Offset() { return content_->AnchoredPosition().y; }

  ScrollRect* scroll_ = nullptr;
  RectTransform* content_ = nullptr;
  int clicks_[10] = {};
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithinItsLimits) {
  scroll_->inertia = false;
  Vec2 centre = Screen(Vec2(0.0f));
  Drag(centre, centre + Vec2(0, 150), 5);
  EXPECT_NEAR(Offset(), 150, 1e-3f);
  EXPECT_NEAR(scroll_->VerticalNormalizedPosition(), 1 - 150.0f / 800, 1e-4f);
  // A drag that started on a button does not click it.
  EXPECT_EQ(clicks_[0] + clicks_[1] + clicks_[2], 0);
  EXPECT_TRUE(events_->IsPointerOverUI(centre));

  Drag(centre, centre + Vec2(0, 3000), 3);  // past the end
  EXPECT_NEAR(Offset(), 800, 1e-3f);
  EXPECT_NEAR(scroll_->VerticalNormalizedPosition(), 0, 1e-4f);
  Drag(centre, centre - Vec2(300, 3000), 3);  // past the start, and sideways
  EXPECT_NEAR(Offset(), 0, 1e-3f);
  EXPECT_NEAR(content_->AnchoredPosition().x, 0, 1e-3f);

  // A tap on a row still clicks it, also one scrolled into view.
  scroll_->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(Offset(), 800, 1e-3f);
  runner_.Tap(centre + Vec2(0, -50));  // the bottom row
  EXPECT_EQ(clicks_[9], 1);
}

TEST_F(ScrollRectTest, TheWheelScrollsTheViewUnderThePointer) {
  Vec2 centre = Screen(Vec2(0.0f));
  runner_.Move(centre);
  EventSystem::FeedScroll(Vec2(0, -2));  // two notches down
  Frames(1);
  EXPECT_NEAR(Offset(), 80, 1e-3f);
  EventSystem::FeedScroll(Vec2(0, 5));
  Frames(1);
  EXPECT_NEAR(Offset(), 0, 1e-3f);
  // Away from the view the wheel moves nothing.
  runner_.Move(Screen(Vec2(400, 0)));
  EventSystem::FeedScroll(Vec2(0, -2));
  Frames(1);
  EXPECT_NEAR(Offset(), 0, 1e-3f);
}

TEST_F(ScrollRectTest, AFlickCoastsAndStopsAtTheEnd) {
  Vec2 centre = Screen(Vec2(0.0f));
  Drag(centre, centre + Vec2(0, 100), 2);  // fast: 50 pixels a frame
  float released = Offset();
  EXPECT_GT(scroll_->Velocity().y, 0);
  Frames(10);
  EXPECT_GT(Offset(), released + 50);
  runner_.RunSeconds(5);
  EXPECT_EQ(scroll_->Velocity(), Vec2(0.0f));
  EXPECT_LE(Offset(), 800 + 1e-3f);
  // A harder flick runs into the end and stops there.
  Drag(centre, centre + Vec2(0, 600), 2);
  runner_.RunSeconds(5);
  EXPECT_NEAR(Offset(), 800, 1e-3f);
}

}  // namespace
}  // namespace uitest
