// Mask building, transforming and the word-wise overlap test.
#include "engine/services/gfx/masks.h"

#include <algorithm>
#include <cmath>

namespace gfx {

BitMask::BitMask(int w, int h)
    : width(std::max(w, 0)), height(std::max(h, 0)), words((std::max(w, 0) + 63) / 64),
      bits(size_t(words) * size_t(height), 0) {}

BitMask MaskFromAlpha(const RgbaImage& image, int x0, int y0, int w, int h) {
  BitMask mask(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (image.At(x0 + x, y0 + y)[3] > 127) mask.Set(x, y);
  return mask;
}

int PlacementOffset(float handle, float bias) {
  return -int(std::floor(double(handle) + 0.5 + double(bias)));
}

void SinCosDegrees(float degrees, float& s, float& c) {
  double turns = std::fmod(double(degrees), 360.0);
  if (turns < 0) turns += 360.0;
  if (turns == 0.0 || turns == 90.0 || turns == 180.0 || turns == 270.0) {
    int q = int(turns / 90.0);
    static const float kSin[4] = {0, 1, 0, -1};
    static const float kCos[4] = {1, 0, -1, 0};
    s = kSin[q];
    c = kCos[q];
    return;
  }
  double r = turns * 3.14159265358979323846 / 180.0;
  s = float(std::sin(r));
  c = float(std::cos(r));
}

BitMask TransformMask(const BitMask& mask, float hx, float hy, float degrees, float sx, float sy) {
  float s, c;
  SinCosDegrees(degrees, s, c);
  // local -> screen: x' = ix*lx + iy*ly, y' = jx*lx + jy*ly (scale, then turn clockwise).
  double ix = c * sx, iy = -s * sy, jx = s * sx, jy = c * sy;
  double det = ix * jy - iy * jx;
  if (mask.Empty() || std::fabs(det) < 1e-12) return BitMask();
  double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
  const double cornersX[4] = {-hx, mask.width - hx, -hx, mask.width - hx};
  const double cornersY[4] = {-hy, -hy, mask.height - hy, mask.height - hy};
  for (int i = 0; i < 4; ++i) {
    double x = ix * cornersX[i] + iy * cornersY[i], y = jx * cornersX[i] + jy * cornersY[i];
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  int left = int(std::floor(minX)) - 1, top = int(std::floor(minY)) - 1;
  int right = int(std::ceil(maxX)) + 1, bottom = int(std::ceil(maxY)) + 1;
  BitMask out(right - left, bottom - top);
  out.left = left;
  out.top = top;
  // screen -> local by the inverse matrix; walk each row at a constant step.
  double ax = jy / det, ay = -iy / det, bx = -jx / det, by = ix / det;
  for (int y = 0; y < out.height; ++y) {
    double cy = top + y + 0.5 + kTieBiasY, cx = left + 0.5 + kTieBiasX;
    double u = ax * cx + ay * cy + hx, v = bx * cx + by * cy + hy;
    for (int x = 0; x < out.width; ++x, u += ax, v += bx) {
      double fu = std::floor(u), fv = std::floor(v);
      if (fu < 0 || fv < 0 || fu >= mask.width || fv >= mask.height) continue;
      if (mask.Get(int(fu), int(fv))) out.Set(x, y);
    }
  }
  return out;
}

namespace {

// 64 bits of a row starting at bit p (p >= 0); bits past the row read as zero.
inline uint64_t Bits64(const uint64_t* row, int words, int p) {
  int i = p >> 6, s = p & 63;
  uint64_t lo = i < words ? row[i] >> s : 0;
  if (s != 0 && i + 1 < words) lo |= row[i + 1] << (64 - s);
  return lo;
}

}  // namespace

bool MasksTouch(const BitMask& a, int ax, int ay, const BitMask& b, int bx, int by) {
  if (a.Empty() || b.Empty()) return false;
  int a0x = ax + a.left, a0y = ay + a.top, b0x = bx + b.left, b0y = by + b.top;
  int x0 = std::max(a0x, b0x), x1 = std::min(a0x + a.width, b0x + b.width);
  int y0 = std::max(a0y, b0y), y1 = std::min(a0y + a.height, b0y + b.height);
  if (x0 >= x1 || y0 >= y1) return false;
  // Past x1 one of the two rows has run out of set bits, so no end mask is needed.
  for (int y = y0; y < y1; ++y) {
    const uint64_t* ra = a.Row(y - a0y);
    const uint64_t* rb = b.Row(y - b0y);
    for (int x = x0; x < x1; x += 64)
      if (Bits64(ra, a.words, x - a0x) & Bits64(rb, b.words, x - b0x)) return true;
  }
  return false;
}

}  // namespace gfx
