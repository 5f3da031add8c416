/*
 * Gives bounds-checked access to the pixels of an RGBA picture, turns it upside down and moves it
 * to and from PNG files. The stb libraries do the coding; their implementations are compiled into
 * this unit, with reading limited to PNG. Both file methods log a failure and report it in their
 * return value.
 */
#include "platform/render/RgbaImage.h"

#include <algorithm>

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

Vec4 RgbaImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Vec4(0.0f);
  const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
  return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void RgbaImage::Set(int x, int y, Vec4 rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
  // Clamping first keeps the cast within 0..255, and adding 0.5 rounds to the nearest step: 0.5
  // gives 127.5, stored as 128.
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

void RgbaImage::FlipVertically() {
  const size_t row = size_t(width_) * 4;
  // Stopping at half the height swaps each pair once: of five rows, 0 trades with 4, 1 with 3, and
  // 2 stays.
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(pixels_.begin() + y * row, pixels_.begin() + (y + 1) * row,
                     pixels_.begin() + (height_ - 1 - y) * row);
}

bool RgbaImage::WritePng(const std::string& path) const {
  if (Empty()) {
    Log::Error("Screenshot " + path + ": the picture is empty");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
    Log::Error("Could not write the PNG file " + path);
    return false;
  }
  return true;
}

std::optional<RgbaImage> RgbaImage::ReadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // The final 4 asks for four channels whatever the file holds; the copy below relies on it.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Error("Could not read the PNG file " + path + ": " + stbi_failure_reason());
    return std::nullopt;
  }
  RgbaImage image(w, h);
  std::copy(data, data + size_t(w) * h * 4, image.pixels_.begin());
  stbi_image_free(data);
  return image;
}

}  // namespace engine
