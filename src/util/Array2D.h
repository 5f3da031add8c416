#pragma once
// A fixed-size two-dimensional array indexed (x, y): x runs over the first
// dimension (GetLength(0), the width), y over the second (GetLength(1)). Every
// access is bounds-checked. The battle grid is one of these, Grid(x, y).
#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

template <class T>
class Array2D {
 public:
  Array2D() = default;
  Array2D(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0)
      throw std::out_of_range("Array2D size " + std::to_string(width) + " x " +
                              std::to_string(height) + " is negative");
    cells_ = std::make_unique<T[]>(Count());
  }
  Array2D(const Array2D& other)
      : width_(other.width_), height_(other.height_), cells_(std::make_unique<T[]>(other.Count())) {
    std::copy(other.begin(), other.end(), begin());
  }
  Array2D(Array2D&& other) noexcept
      : width_(std::exchange(other.width_, 0)),
        height_(std::exchange(other.height_, 0)),
        cells_(std::move(other.cells_)) {}
  Array2D& operator=(const Array2D& other) {
    if (this != &other) *this = Array2D(other);
    return *this;
  }
  Array2D& operator=(Array2D&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    cells_ = std::move(other.cells_);
    return *this;
  }

  // Size along a dimension: 0 is x (width), 1 is y (height).
  int GetLength(int dimension) const {
    if (dimension == 0) return width_;
    if (dimension == 1) return height_;
    throw std::out_of_range("Array2D has dimensions 0 and 1, not " + std::to_string(dimension));
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

  T& operator()(int x, int y) { return cells_[Index(x, y)]; }
  const T& operator()(int x, int y) const { return cells_[Index(x, y)]; }

  // Cells in storage order (y-major within each x column).
  T* begin() { return cells_.get(); }
  T* end() { return cells_.get() + Count(); }
  const T* begin() const { return cells_.get(); }
  const T* end() const { return cells_.get() + Count(); }

  bool operator==(const Array2D& other) const {
    return width_ == other.width_ && height_ == other.height_ &&
           std::equal(begin(), end(), other.begin());
  }

 private:
  std::size_t Count() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  }
  std::size_t Index(int x, int y) const {
    if (!Contains(x, y))
      throw std::out_of_range("Array2D index (" + std::to_string(x) + ", " + std::to_string(y) +
                              ") is outside " + std::to_string(width_) + " x " +
                              std::to_string(height_));
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) +
           static_cast<std::size_t>(y);
  }

  int width_ = 0;
  int height_ = 0;
  // Not std::vector: Array2D<bool> must hand out real references.
  std::unique_ptr<T[]> cells_;
};
