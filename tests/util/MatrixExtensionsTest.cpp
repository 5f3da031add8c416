// The 2D array and its columns and rows: a column has a fixed first index.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "util/Array2D.h"
#include "util/MatrixExtensions.h"

namespace {

// 3 columns × 5 rows, cell (x, y) holding 10·x + y.
Array2D<int> Numbered() {
  Array2D<int> m(3, 5);
  // Distinct values make swapped indices visible: (1, 2) holds 12 and (2, 1) holds 21.
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 5; ++y) m(x, y) = 10 * x + y;
  return m;
}

TEST(Array2DTest, AccessIsBoundsChecked) {
  Array2D<int> m = Numbered();
  EXPECT_EQ(m.GetLength(0), 3);
  EXPECT_EQ(m.GetLength(1), 5);
  EXPECT_EQ(m(2, 4), 24);
  // The argument is a dimension number, so 0 and 1 are the valid ones.
  EXPECT_THROW(m.GetLength(2), std::out_of_range);
  // Each pair breaks one bound: x too high, y too high, x negative, y negative.
  for (auto [x, y] : {std::pair{3, 0}, {0, 5}, {-1, 0}, {0, -1}}) {
    try {
      m(x, y);
      ADD_FAILURE() << x << "," << y;
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(std::string(e.what()), "Array2D index (" + std::to_string(x) + ", " +
                                           std::to_string(y) + ") is outside 3 x 5");
    }
  }
  Array2D<int> copy = m;
  copy(0, 0) = 99;
  EXPECT_EQ(m(0, 0), 0) << "copies are deep";
  EXPECT_FALSE(copy == m);
}

TEST(MatrixExtensionsTest, ColumnsRunAlongTheSecondIndexRowsAlongTheFirst) {
  Array2D<int> m = Numbered();
  // Column 1 fixes x and walks five y values; row 4 fixes y and walks three x values.
  EXPECT_EQ(MatrixExtensions::GetCol(m, 1), (std::vector<int>{10, 11, 12, 13, 14}));
  EXPECT_EQ(MatrixExtensions::GetRow(m, 4), (std::vector<int>{4, 14, 24}));

  MatrixExtensions::SetCol(m, 2,
                           std::vector<int>{-1, -2, -3, -4, -5, -6});  // extra values are ignored
  EXPECT_EQ(MatrixExtensions::GetCol(m, 2), (std::vector<int>{-1, -2, -3, -4, -5}));
  MatrixExtensions::SetRow(m, 0, std::vector<int>{7, 8, 9});
  EXPECT_EQ(MatrixExtensions::GetRow(m, 0), (std::vector<int>{7, 8, 9}));
  // Row 0 replaced the -1 at (2, 0) with 9, but the rest of column 2 keeps what SetCol wrote.
  EXPECT_EQ(m(2, 1), -2);
}

TEST(MatrixExtensionsTest, BadIndicesAndShortVectorsWriteNothing) {
  Array2D<int> m = Numbered();
  // The snapshot catches partial writes. Four values for a column of five must be refused before
  // the first cell changes, not after the fourth.
  const Array2D<int> before = m;
  EXPECT_THROW(MatrixExtensions::GetCol(m, 3), std::out_of_range);
  EXPECT_THROW(MatrixExtensions::GetRow(m, -1), std::out_of_range);
  EXPECT_THROW(MatrixExtensions::SetCol(m, 3, std::vector<int>(5)), std::out_of_range);
  EXPECT_THROW(MatrixExtensions::SetRow(m, 5, std::vector<int>(3)), std::out_of_range);
  EXPECT_THROW(MatrixExtensions::SetCol(m, 0, std::vector<int>{1, 2, 3, 4}), std::out_of_range);
  EXPECT_THROW(MatrixExtensions::SetRow(m, 0, std::vector<int>{1, 2}), std::out_of_range);
  EXPECT_TRUE(m == before);
}

}  // namespace
