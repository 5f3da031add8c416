// Random picks and shuffling draw from the shared generator in a fixed way, so
// a seeded run repeats; empty tables and bad indices are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <numeric>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/core/Random.h"
#include "util/Array2D.h"
#include "util/CollectionsExtensions.h"

namespace {

using engine::Random;

// The next draw in [0, 1000): shows whether a helper consumed random numbers.
int NextDraw() { return Random::Range(0, 1000); }

// Works out the expected order by hand from seed 42, then replays the seed through the helper, so
// both the order and the number of draws are pinned.
TEST(CollectionsExtensionsTest, ShuffleIsFisherYatesFromTheBackOnTheSharedGenerator) {
  std::vector<int> items(8);
  std::iota(items.begin(), items.end(), 0);

  Random::InitState(42);
  std::vector<int> expected = items;
  // The first n items are still unshuffled. The draw comes before n drops, so k can equal the last
  // open slot and leave that item in place. Eight items draw from ranges of 8 down to 2, seven
  // draws in all.
  for (int n = static_cast<int>(expected.size()); n > 1;) {
    int k = Random::Range(0, n);
    --n;
    std::swap(expected[k], expected[n]);
  }
  // The draw after those seven. It matches later only if the helper used up just as many.
  int afterExpected = NextDraw();

  Random::InitState(42);
  std::vector<int>& same = CollectionsExtensions::Shuffle(items);
  EXPECT_EQ(&same, &items) << "returns its argument";
  EXPECT_EQ(items, expected);
  EXPECT_EQ(NextDraw(), afterExpected) << "exactly n - 1 draws";

  // Short lists draw nothing and stay as they are.
  for (std::vector<int> shortList : {std::vector<int>{}, std::vector<int>{7}}) {
    // Notes the first draw of the seed and then rewinds. Seeing the same number after the call
    // proves that no draw was used.
    Random::InitState(5);
    int untouched = NextDraw();
    Random::InitState(5);
    std::vector<int> before = shortList;
    CollectionsExtensions::Shuffle(shortList);
    EXPECT_EQ(shortList, before);
    EXPECT_EQ(NextDraw(), untouched);
  }
}

TEST(CollectionsExtensionsTest, RandomOtherElementAvoidsTheExcludedIndexAndRemembersTheNewOne) {
  const std::vector<char> one{'a'};
  int excluded = 5;
  Random::InitState(1);
  int untouched = NextDraw();
  Random::InitState(1);
  EXPECT_EQ(CollectionsExtensions::RandomOtherElement(one, excluded), 'a');
  EXPECT_EQ(excluded, 5) << "a single element leaves the index alone";
  EXPECT_EQ(NextDraw(), untouched) << "and draws nothing";

  const std::vector<char> two{'a', 'b'};
  // With index 0 excluded only 'b' is left, whatever is drawn. Twenty seeds make it very likely
  // that some would have landed on 0 first.
  for (uint32_t seed = 0; seed < 20; ++seed) {
    Random::InitState(seed);
    int index = 0;
    EXPECT_EQ(CollectionsExtensions::RandomOtherElement(two, index), 'b');
    EXPECT_EQ(index, 1);
  }

  // An index outside the table excludes nothing: the first draw is taken.
  const std::vector<int> many{10, 11, 12, 13, 14};
  // The same range and seed as the helper's own draw, so its pick is known in advance.
  Random::InitState(9);
  int firstDraw = Random::Range(0, 5);
  Random::InitState(9);
  int outside = -1;
  EXPECT_EQ(CollectionsExtensions::RandomOtherElement(many, outside), many[firstDraw]);
  EXPECT_EQ(outside, firstDraw);

  // Needed only because the index is passed by reference; an empty table throws whatever it holds.
  int any = 0;
  EXPECT_THROW(CollectionsExtensions::RandomOtherElement(std::vector<int>{}, any),
               std::out_of_range);
}

TEST(CollectionsExtensionsTest, RandomElementReachesEveryElementAndOnlyThose) {
  const std::array<int, 4> table{10, 20, 30, 40};
  const std::set<int> ordered{3, 1, 2};  // enumerates 1, 2, 3
  std::set<int> seenArray, seenSet;
  Random::InitState(3);
  // With 400 draws over four values, missing one is practically impossible, and the fixed seed
  // makes the outcome repeat.
  for (int i = 0; i < 400; ++i) {
    seenArray.insert(CollectionsExtensions::RandomElement(table));
    seenSet.insert(CollectionsExtensions::RandomElement(ordered));
  }
  EXPECT_EQ(seenArray, (std::set<int>{10, 20, 30, 40}));
  EXPECT_EQ(seenSet, (std::set<int>{1, 2, 3}));

  // The r-th element in enumeration order, r from the shared generator.
  const std::list<char> letters{'x', 'y', 'z'};
  // A list has no indexing, so the expected element is reached by stepping r places from the
  // start.
  Random::InitState(11);
  int r = Random::Range(0, 3);
  Random::InitState(11);
  EXPECT_EQ(CollectionsExtensions::RandomElement(letters), *std::next(letters.begin(), r));

  EXPECT_THROW(CollectionsExtensions::RandomElement(std::vector<int>{}), std::out_of_range);
  EXPECT_THROW(CollectionsExtensions::RandomElement(std::set<int>{}), std::out_of_range);
}

TEST(CollectionsExtensionsTest, RandomElementLimitedDrawsBelowTheLimitOnly) {
  // Each value equals its index, so the set of values seen is also the set of indices drawn. The
  // limit is exclusive: 3 gives 0, 1 and 2.
  const std::vector<int> table{0, 1, 2, 3, 4, 5};
  std::set<int> seen;
  Random::InitState(4);
  for (int i = 0; i < 300; ++i) seen.insert(CollectionsExtensions::RandomElementLimited(table, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));

  // The limit is not checked against the table, but the index still is.
  Random::InitState(4);
  bool refused = false;
  // Only 6 of the 1000 possible indices exist in the table, so a refusal comes almost at once.
  // Fifty tries allow for a few valid draws, and the loop ends at the first throw.
  for (int i = 0; i < 50 && !refused; ++i) {
    try {
      CollectionsExtensions::RandomElementLimited(table, 1000);
    } catch (const std::out_of_range&) {
      refused = true;
    }
  }
  EXPECT_TRUE(refused);
}

TEST(CollectionsExtensionsTest, FillWithStoresIntoEverySlot) {
  // Filled with 1 beforehand, so a slot that was skipped would differ from 9.
  std::vector<int> v(4, 1);
  CollectionsExtensions::FillWith(v, 9);
  EXPECT_EQ(v, (std::vector<int>{9, 9, 9, 9}));
  // The same helper must also reach all six cells of a grid, checked here through its iterators.
  Array2D<bool> frozen(3, 2);
  CollectionsExtensions::FillWith(frozen, true);
  EXPECT_TRUE(std::all_of(frozen.begin(), frozen.end(), [](bool b) { return b; }));
}

}  // namespace
