// The eight position orderings, and the tolerance on their first axis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "util/PositionSort.h"

namespace {

using engine::Vec3;

class Marker : public engine::Component {};

class PositionSortTest : public SceneFixture {
 protected:
  Marker* At(const char* name, Vec3 p) { return Make(name, p)->AddComponent<Marker>(); }
  static std::string Names(const std::vector<Marker*>& items) {
    std::string out;
    for (Marker* m : items) out += m->gameObject().Name();
    return out;
  }
};

TEST_F(PositionSortTest, EachOrderingSortsTheCornersOfASquare) {
  // a b   (y = 1)
  // c d   (y = 0)
  std::vector<Marker*> base{At("d", {1, 0, 0}), At("a", {0, 1, 0}), At("c", {0, 0, 0}),
                            At("b", {1, 1, 0})};
  using Cmp = int (*)(const Marker*, const Marker*);
  const std::vector<std::pair<Cmp, std::string>> cases = {
      {&PositionSort::TopDownLeftRight<Marker>, "abcd"},
      {&PositionSort::TopDownRightLeft<Marker>, "badc"},
      {&PositionSort::DownTopLeftRight<Marker>, "cdab"},
      {&PositionSort::DownTopRightLeft<Marker>, "dcba"},
      {&PositionSort::LeftRigthTopDown<Marker>, "acbd"},
      {&PositionSort::LeftRigthDownTop<Marker>, "cadb"},
      {&PositionSort::RightLeftTopDown<Marker>, "bdac"},
      {&PositionSort::RightLeftDownTop<Marker>, "dbca"},
  };
  for (const auto& [cmp, expected] : cases) {
    std::vector<Marker*> items = base;
    PositionSort::Sort(items, cmp);
    EXPECT_EQ(Names(items), expected);
  }
}

TEST_F(PositionSortTest, AFirstAxisWithinToleranceLetsTheSecondDecide) {
  // `left` is a hair lower, far below the tolerance: x decides, left first.
  Marker* right = At("right", {5, 1000.0f, 0});
  Marker* left = At("left", {2, 999.9995f, 0});
  EXPECT_LT(PositionSort::TopDownLeftRight(left, right), 0);
  EXPECT_GT(PositionSort::TopDownLeftRight(right, left), 0);
  // Clearly apart on y: y decides whatever x says.
  Marker* low = At("low", {0, 999.99f, 0});
  EXPECT_GT(PositionSort::TopDownLeftRight(low, right), 0);
  // The second axis is exact, and equal positions compare as 0.
  Marker* twin = At("twin", {5, 1000.0f, 0});
  EXPECT_EQ(PositionSort::TopDownLeftRight(right, twin), 0);
  EXPECT_EQ(PositionSort::LeftRigthDownTop(right, twin), 0);
  // The same works on bare transforms and objects.
  EXPECT_LT(PositionSort::TopDownLeftRight(&left->transform(), &right->transform()), 0);
  EXPECT_LT(PositionSort::TopDownLeftRight(&left->gameObject(), &right->gameObject()), 0);
}

}  // namespace
