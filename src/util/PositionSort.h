#pragma once
// Orderings of scene components by the world position of their transforms,
// as comparisons returning a negative number, zero or a positive number. The
// first axis decides unless the two values on it are approximately equal (the
// float tolerance of MathHelper); then the second axis decides exactly.
//
//   PositionSort::Sort(enemies, PositionSort::TopDownLeftRight<Enemy>);
//
// Works for components, game objects and transforms alike.
#include <algorithm>
#include <type_traits>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "util/MathHelper.h"

class PositionSort {
 public:
  template <class T>
  static int TopDownLeftRight(const T* a, const T* b) {
    return Compare(Y(a), Y(b), false, X(a), X(b), true);
  }
  template <class T>
  static int TopDownRightLeft(const T* a, const T* b) {
    return Compare(Y(a), Y(b), false, X(a), X(b), false);
  }
  template <class T>
  static int DownTopLeftRight(const T* a, const T* b) {
    return Compare(Y(a), Y(b), true, X(a), X(b), true);
  }
  template <class T>
  static int DownTopRightLeft(const T* a, const T* b) {
    return Compare(Y(a), Y(b), true, X(a), X(b), false);
  }
  template <class T>
  static int LeftRigthTopDown(const T* a, const T* b) {
    return Compare(X(a), X(b), true, Y(a), Y(b), false);
  }
  template <class T>
  static int LeftRigthDownTop(const T* a, const T* b) {
    return Compare(X(a), X(b), true, Y(a), Y(b), true);
  }
  template <class T>
  static int RightLeftTopDown(const T* a, const T* b) {
    return Compare(X(a), X(b), false, Y(a), Y(b), false);
  }
  template <class T>
  static int RightLeftDownTop(const T* a, const T* b) {
    return Compare(X(a), X(b), false, Y(a), Y(b), true);
  }

  // Sorts with one of the comparisons above. Stable, and safe with the
  // tolerance (which is not transitive) where std::sort's unguarded loops are not.
  template <class T, class Comparison>
  static void Sort(std::vector<T*>& items, Comparison comparison) {
    std::stable_sort(items.begin(), items.end(),
                     [&](const T* a, const T* b) { return comparison(a, b) < 0; });
  }

 private:
  template <class T>
  static engine::Vec3 PositionOf(const T* item) {
    if constexpr (std::is_base_of_v<engine::Transform, T>) {
      return item->Position();
    } else {
      return item->transform().Position();
    }
  }
  template <class T>
  static float X(const T* item) {
    return PositionOf(item).x;
  }
  template <class T>
  static float Y(const T* item) {
    return PositionOf(item).y;
  }

  static int Exact(float a, float b, bool ascending) {
    int order = a < b ? -1 : (a > b ? 1 : 0);
    return ascending ? order : -order;
  }
  static int Compare(float firstA, float firstB, bool firstAscending, float secondA, float secondB,
                     bool secondAscending) {
    if (!MathHelper::Approximately(firstA, firstB)) return Exact(firstA, firstB, firstAscending);
    return Exact(secondA, secondB, secondAscending);
  }
};
