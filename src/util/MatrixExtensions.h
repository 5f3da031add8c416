#pragma once
// Columns and rows of a 2D array. A column has a fixed first index, a row a
// fixed second index: on the battle grid GetCol(Grid, x) is grid column x, from
// the entry row upward. Any index outside the matrix, or a vector shorter than
// the side it fills, raises std::out_of_range before anything is written.
#include <stdexcept>
#include <string>
#include <vector>

#include "util/Array2D.h"

class MatrixExtensions {
 public:
  template <class T>
  static std::vector<T> GetCol(const Array2D<T>& matrix, int col) {
    CheckIndex(col, matrix.GetLength(0), "GetCol", "column");
    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(matrix.GetLength(1)));
    for (int i = 0; i < matrix.GetLength(1); ++i) out.push_back(matrix(col, i));
    return out;
  }

  template <class T>
  static std::vector<T> GetRow(const Array2D<T>& matrix, int row) {
    CheckIndex(row, matrix.GetLength(1), "GetRow", "row");
    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(matrix.GetLength(0)));
    for (int i = 0; i < matrix.GetLength(0); ++i) out.push_back(matrix(i, row));
    return out;
  }

  template <class T>
  static void SetCol(Array2D<T>& matrix, int col, const std::vector<T>& colVector) {
    CheckIndex(col, matrix.GetLength(0), "SetCol", "column");
    CheckLength(colVector.size(), matrix.GetLength(1), "SetCol");
    for (int i = 0; i < matrix.GetLength(1); ++i)
      matrix(col, i) = colVector[static_cast<std::size_t>(i)];
  }

  template <class T>
  static void SetRow(Array2D<T>& matrix, int row, const std::vector<T>& rowVector) {
    CheckIndex(row, matrix.GetLength(1), "SetRow", "row");
    CheckLength(rowVector.size(), matrix.GetLength(0), "SetRow");
    for (int i = 0; i < matrix.GetLength(0); ++i)
      matrix(i, row) = rowVector[static_cast<std::size_t>(i)];
  }

 private:
  static void CheckIndex(int index, int length, const char* where, const char* what) {
    if (index < 0 || index >= length)
      throw std::out_of_range(std::string(where) + ": " + what + " " + std::to_string(index) +
                              " is outside 0.." + std::to_string(length - 1));
  }
  static void CheckLength(std::size_t have, int need, const char* where) {
    if (have < static_cast<std::size_t>(need))
      throw std::out_of_range(std::string(where) + ": the vector has " + std::to_string(have) +
                              " elements, the matrix side needs " + std::to_string(need));
  }
};
