// Pixmap: an image in memory, 8-bit RGBA, row by row from the top-left corner.
// Used to read and write PNG files and to work on pixels (resizing, mirroring,
// composing) before they become drawable images.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

class Pixmap {
 public:
  Pixmap() = default;
  Pixmap(int width, int height, Rgba fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  Rgba Get(int x, int y) const;          // transparent black outside
  void Set(int x, int y, Rgba c);        // ignored outside
  std::uint8_t* Row(int y) { return data_.data() + static_cast<size_t>(y) * width_ * 4; }
  const std::uint8_t* Row(int y) const {
    return data_.data() + static_cast<size_t>(y) * width_ * 4;
  }
  std::vector<std::uint8_t>& Data() { return data_; }
  const std::vector<std::uint8_t>& Data() const { return data_; }

  // A copy of a rectangle (clipped to the pixmap).
  Pixmap Crop(int x, int y, int w, int h) const;
  // Resampled to w × h with bilinear filtering (box-averaged when shrinking).
  Pixmap Resized(int w, int h) const;
  // Mirrored left to right.
  Pixmap Mirrored() const;
  // Draws `src` over this pixmap at (x, y) with alpha blending.
  void Blit(const Pixmap& src, int x, int y);

  // PNG files. Loading turns pure black into transparent for files without an
  // alpha channel when `mask_black` is set. Returns nullopt on any failure.
  static std::optional<Pixmap> LoadPng(const std::string& path, bool mask_black = true);
  static std::optional<Pixmap> DecodePng(std::span<const std::uint8_t> bytes,
                                         bool mask_black = true);
  // Encodes as PNG with zlib compression level 0–9.
  std::optional<std::vector<std::uint8_t>> EncodePng(int level = 6) const;
  bool SavePng(const std::string& path, int level = 6) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> data_;
};

}  // namespace platform
