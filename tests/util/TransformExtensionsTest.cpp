// Direct children of a transform, and clearing them out now or at frame end.
#include <gtest/gtest.h>

#include <vector>

#include "SceneFixture.h"
#include "util/TransformEx.h"
#include "util/TransformExtensions.h"

namespace {

// Builds a small tree with one inactive branch, then lists and destroys the direct children of its
// root. Listing is checked with and without inactive objects. Destruction is checked in two forms,
// one that takes effect when the frame ends and one that is complete on return, and both must take
// the deeper descendants along.
class TransformExtensionsTest : public SceneFixture {
 protected:
  // parent ─ a ─ grandchild
  //        ─ b (inactive) ─ hidden
  //        ─ c
  void SetUp() override {
    // The base creates the scene that Make needs, so it runs first.
    SceneFixture::SetUp();
    parent = Make("parent");
    a = Make("a", {}, parent);
    grandchild = Make("grandchild", {}, a);
    b = Make("b", {}, parent);
    Make("hidden", {}, b);
    c = Make("c", {}, parent);
    b->SetActive(false);
  }
  static std::vector<engine::GameObject*> Objects(const std::vector<engine::Transform*>& ts) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* t : ts) out.push_back(&t->gameObject());
    return out;
  }
  engine::GameObject *parent, *a, *grandchild, *b, *c;
};

TEST_F(TransformExtensionsTest, FirstLevelChildrenAreTheDirectChildrenInSiblingOrder) {
  using Objs = std::vector<engine::GameObject*>;
  // Here b is left out as inactive, and grandchild because it is one level too deep.
  EXPECT_EQ(Objects(TransformExtensions::KIV_GetFirstLevelChildren(parent->transform(), false)),
            (Objs{a, c}));
  EXPECT_EQ(Objects(TransformExtensions::KIV_GetFirstLevelChildren(parent->transform(), true)),
            (Objs{a, b, c}));
  EXPECT_EQ(Objects(TransformExtensions::KIV_GetFirstLevelChildren(a->transform(), true)),
            (Objs{grandchild}));
  EXPECT_TRUE(
      TransformExtensions::KIV_GetFirstLevelChildren(grandchild->transform(), true).empty());

  // a and c were not switched off themselves, yet they drop out: the filter looks at activity
  // through the hierarchy, not at each child's own flag.
  parent->SetActive(false);
  EXPECT_TRUE(TransformExtensions::KIV_GetFirstLevelChildren(parent->transform(), false).empty());
  EXPECT_EQ(Objects(TransformExtensions::KIV_GetFirstLevelChildren(parent->transform(), true)),
            (Objs{a, b, c}));
}

TEST_F(TransformExtensionsTest, DestroyAllChildrenWaitsForTheEndOfTheFrame) {
  // Weak references are taken while the objects live; the raw pointers cannot be used to ask
  // whether they are gone.
  engine::Weak<engine::GameObject> weakA(a), weakB(b), weakGrandchild(grandchild);
  engine::Transform& same = TransformEx::KIV_DestroyAllChildren(parent->transform());
  EXPECT_EQ(&same, &parent->transform());
  EXPECT_EQ(parent->transform().ChildCount(), 3) << "still there until the frame ends";
  Frames(1);
  EXPECT_EQ(parent->transform().ChildCount(), 0);
  EXPECT_FALSE(weakA || weakB || weakGrandchild);
  EXPECT_TRUE(parent->IsAlive());
}

TEST_F(TransformExtensionsTest, DestroyImmediateAllChildrenRemovesThemAtOnceInactiveOnesToo) {
  engine::Weak<engine::GameObject> weakB(b), weakGrandchild(grandchild);
  engine::Transform& same = TransformEx::KIV_DestroyImmediateAllChildren(parent->transform());
  EXPECT_EQ(&same, &parent->transform());
  // No frame has run since the call, so the removal must have happened inside it.
  EXPECT_EQ(parent->transform().ChildCount(), 0);
  EXPECT_FALSE(weakB || weakGrandchild);
}

}  // namespace
