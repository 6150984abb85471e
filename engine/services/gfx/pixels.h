// CPU-side pixel buffers and the PNG codec behind images, pixmaps and screenshots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// Top-down rows of RGBA bytes, no padding.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> px;

  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), px(size_t(w) * size_t(h) * 4, 0) {}
  uint8_t* At(int x, int y) { return px.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
  const uint8_t* At(int x, int y) const {
    return px.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
  }
};

// Decodes any PNG colour type and bit depth to 8-bit RGBA; false on bad data.
bool DecodePNG(const std::string& bytes, RgbaImage& out);
// Encodes at a zlib level 0..9 (RGB when every pixel is opaque); false on failure.
bool EncodePNGBytes(const RgbaImage& image, int level, std::string& out);

// Pixels of exactly 0,0,0 become fully transparent (the masked image flag).
void ApplyMaskColour(RgbaImage& image);
// Opaque black, what a cleared back buffer reads as.
void FillOpaqueBlack(RgbaImage& image);

}  // namespace gfx
