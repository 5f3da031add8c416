#pragma once
// An RGBA picture in memory (rows top to bottom), read from and written to PNG.
// Screenshots land here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Transform.h"

namespace engine {

class RgbaImage {
 public:
  RgbaImage() = default;
  RgbaImage(int width, int height)
      : width_(width), height_(height), pixels_(size_t(width) * height * 4, 0) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  std::vector<uint8_t>& Pixels() { return pixels_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  // Colour at (x, y) from the top-left, 0..1 per channel.
  Vec4 At(int x, int y) const;
  void Set(int x, int y, Vec4 rgba);
  // GL reads rows bottom to top: turn them over.
  void FlipVertically();

  // False (and a log line naming the file) when it cannot be written.
  bool WritePng(const std::string& path) const;
  // Empty when the file is missing or not a PNG (reported to the log).
  static std::optional<RgbaImage> ReadPng(const std::string& path);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
