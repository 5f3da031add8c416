#pragma once
// Random picks, shuffling and filling of collections. Every draw comes from
// the shared generator (engine::Random::Range, upper bound excluded), so a
// seeded run repeats exactly. An empty collection, or an index outside one, is
// the caller's error and raises std::out_of_range.
#include <cstddef>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/Random.h"

class CollectionsExtensions {
 public:
  // table[r], r drawn in [0, length). For containers without indexing (a set,
  // a list) the r-th element in enumeration order.
  template <std::ranges::forward_range C>
  static std::ranges::range_value_t<C> RandomElement(const C& table) {
    int count = Count(table, "RandomElement");
    if (count == 0) throw std::out_of_range("RandomElement: the collection is empty");
    return At(table, engine::Random::Range(0, count), "RandomElement");
  }

  // table[r], r drawn in [0, maxElement). The caller keeps maxElement within the table.
  template <std::ranges::random_access_range C>
  static std::ranges::range_value_t<C> RandomElementLimited(const C& table, int maxElement) {
    return At(table, engine::Random::Range(0, maxElement), "RandomElementLimited");
  }

  // An element at an index other than excludedIndex, which then holds the new
  // index. A one-element table returns its element and leaves excludedIndex
  // alone; an excludedIndex outside the table excludes nothing.
  template <std::ranges::random_access_range C>
  static std::ranges::range_value_t<C> RandomOtherElement(const C& table, int& excludedIndex) {
    int count = Count(table, "RandomOtherElement");
    if (count == 0) throw std::out_of_range("RandomOtherElement: the collection is empty");
    if (count == 1) return At(table, 0, "RandomOtherElement");
    int r = engine::Random::Range(0, count);
    while (r == excludedIndex) r = engine::Random::Range(0, count);
    excludedIndex = r;
    return At(table, r, "RandomOtherElement");
  }

  // In-place Fisher–Yates from the back; returns its argument for chaining.
  template <std::ranges::random_access_range C>
  static C& Shuffle(C& list) {
    int n = Count(list, "Shuffle");
    auto first = std::ranges::begin(list);
    while (n > 1) {
      int k = engine::Random::Range(0, n);
      --n;
      using std::swap;
      swap(first[k], first[n]);
    }
    return list;
  }

  template <std::ranges::forward_range C, class T>
  static void FillWith(C& table, const T& value) {
    for (auto& slot : table) slot = value;
  }

 private:
  template <class C>
  static int Count(const C& table, const char* where) {
    // Counted by hand: the web toolchain's library has no std::ranges::distance.
    std::ptrdiff_t size = 0;
    if constexpr (std::ranges::sized_range<const C>) {
      size = static_cast<std::ptrdiff_t>(std::ranges::size(table));
    } else {
      for (auto it = std::ranges::begin(table); it != std::ranges::end(table); ++it) ++size;
    }
    if (size > static_cast<decltype(size)>(0x7fffffff))
      throw std::out_of_range(std::string(where) + ": the collection is too large");
    return static_cast<int>(size);
  }
  template <class C>
  static std::ranges::range_value_t<C> At(const C& table, int index, const char* where) {
    int count = Count(table, where);
    if (index < 0 || index >= count)
      throw std::out_of_range(std::string(where) + ": index " + std::to_string(index) +
                              " is outside 0.." + std::to_string(count - 1));
    return *std::ranges::next(std::ranges::begin(table), index);
  }
};
