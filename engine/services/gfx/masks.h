// Collision masks: one bit per pixel, rows packed into 64-bit words, so two
// frames are compared a machine word at a time.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/services/gfx/pixels.h"

namespace gfx {

struct BitMask {
  int width = 0, height = 0;
  int words = 0;         // 64-bit words per row; bits past the width are zero
  int left = 0, top = 0;  // where bit (0, 0) lies relative to the placement point
  std::vector<uint64_t> bits;

  BitMask() = default;
  BitMask(int w, int h);
  // Bit x of a row is bit x % 64 of word x / 64 (leftmost pixel in the low bit).
  void Set(int x, int y) { bits[size_t(y) * size_t(words) + size_t(x >> 6)] |= uint64_t(1) << (x & 63); }
  bool Get(int x, int y) const {
    return (bits[size_t(y) * size_t(words) + size_t(x >> 6)] >> (x & 63)) & 1;
  }
  const uint64_t* Row(int y) const { return bits.data() + size_t(y) * size_t(words); }
  bool Empty() const { return width <= 0 || height <= 0; }
};

// Bits where alpha > 0.5, from a w x h rectangle of an RGBA image at (x, y).
BitMask MaskFromAlpha(const RgbaImage& image, int x, int y, int w, int h);

// Images are drawn this far left and up of their exact place (in virtual
// pixels). It decides pixel centres that would fall exactly on a frame's edge
// or between two texels (a handle of 7.5 at a whole position), which the
// rasteriser would otherwise settle by its own rounding, so the masks below
// can say exactly which pixels a draw covers. The two differ, and neither
// their sum nor their difference is whole, so a turn by 45 degrees cannot
// line a pixel centre up with a texel edge either. Both are above the
// rasteriser's 1/256 sub-pixel grid and far too small to see.
constexpr float kTieBiasX = 1.0f / 64, kTieBiasY = 1.0f / 128;

// Where the frame's left (or top) edge lands for an integer placement point:
// the first pixel whose biased centre samples texel 0.
int PlacementOffset(float handle, float bias);

// Sine and cosine of degrees, exact at multiples of 90 so that a quarter turn
// of a mask or a sprite has no stray half-pixel error.
void SinCosDegrees(float degrees, float& s, float& c);

// The mask as DrawImage would cover pixels when the frame (handle hx, hy) is
// rotated and scaled about its handle, sampled at pixel centres.
BitMask TransformMask(const BitMask& mask, float hx, float hy, float degrees, float sx, float sy);

// True when a set bit of a placed at (ax, ay) meets a set bit of b at (bx, by).
bool MasksTouch(const BitMask& a, int ax, int ay, const BitMask& b, int bx, int by);

}  // namespace gfx
