// Turning draw calls into quads and lines, and grouping consecutive ones that
// share a texture and blend mode into a single draw call.
#include <algorithm>
#include <cmath>

#include "engine/services/gfx/state.h"
#include "engine/services/graphics.h"

namespace gfx {
namespace {

// Large enough that a whole frame of sprites is a handful of calls, small
// enough that the vertex buffer stays in cache-friendly sizes.
constexpr size_t kMaxBatchVertices = 4 * 4096;

void Enqueue(Primitive primitive, unsigned texture, const Vertex* vertices, int count) {
  GraphicsServiceState& g = GfxService();
  Batch& b = g.batch;
  if (!b.vertices.empty() &&
      (b.primitive != primitive || b.texture != texture || b.blend != g.blend))
    FlushBatch();
  b.primitive = primitive;
  b.texture = texture;
  b.blend = g.blend;
  b.vertices.insert(b.vertices.end(), vertices, vertices + count);
  if (b.vertices.size() >= kMaxBatchVertices) FlushBatch();
}

uint8_t AlphaByte(float alpha) { return uint8_t(std::lround(std::clamp(alpha, 0.f, 1.f) * 255)); }

}  // namespace

void FlushBatch() {
  GraphicsServiceState& g = GfxService();
  Batch& b = g.batch;
  if (b.vertices.empty()) return;
  int per = b.primitive == Primitive::Quads ? 4 : 2;
  if (g.open && g.renderer)
    g.renderer->Draw(b.primitive, b.texture, b.blend, b.vertices.data(),
                     int(b.vertices.size()) / per);
  ++g.stats.batches;
  b.vertices.clear();
}

void PushQuad(unsigned texture, const Vertex* corners) {
  GraphicsServiceState& g = GfxService();
  ++g.stats.quads;
  if (g.batching) {
    Enqueue(Primitive::Quads, texture, corners, 4);
    return;
  }
  FlushBatch();
  if (g.open && g.renderer) g.renderer->DrawPlain(texture, g.blend, corners, 1);
  ++g.stats.batches;
}

void PushLine(const Vertex* ends) {
  GraphicsServiceState& g = GfxService();
  ++g.stats.lines;
  Enqueue(Primitive::Lines, 0, ends, 2);
}

void PushRect(unsigned texture, float ox, float oy, float x0, float y0, float x1, float y1,
              float u0, float v0, float u1, float v1) {
  const GraphicsServiceState& g = GfxService();
  uint8_t r = uint8_t(g.red), gr = uint8_t(g.green), b = uint8_t(g.blue), a = AlphaByte(g.alpha);
  const float lx[4] = {x0, x1, x1, x0}, ly[4] = {y0, y0, y1, y1};
  const float tu[4] = {u0, u1, u1, u0}, tv[4] = {v0, v0, v1, v1};
  Vertex quad[4];
  for (int i = 0; i < 4; ++i)
    quad[i] = Vertex{ox + g.ix * lx[i] + g.iy * ly[i], oy + g.jx * lx[i] + g.jy * ly[i], tu[i], tv[i],
                     r, gr, b, a};
  PushQuad(texture, quad);
}

}  // namespace gfx

using namespace gfx;

void DrawRect(float x, float y, float w, float h) { PushRect(0, x, y, 0, 0, w, h, 0, 0, 0, 0); }

void DrawLine(float x1, float y1, float x2, float y2) {
  const GraphicsServiceState& g = GfxService();
  float dx = x2 - x1, dy = y2 - y1;
  uint8_t a = AlphaByte(g.alpha);
  // Half a pixel puts the ends on pixel centres, as the rasteriser's rules expect.
  Vertex ends[2] = {
      {x1 + 0.5f, y1 + 0.5f, 0, 0, uint8_t(g.red), uint8_t(g.green), uint8_t(g.blue), a},
      {x1 + g.ix * dx + g.iy * dy + 0.5f, y1 + g.jx * dx + g.jy * dy + 0.5f, 0, 0, uint8_t(g.red),
       uint8_t(g.green), uint8_t(g.blue), a}};
  PushLine(ends);
}

void DrawImage(Image image, float x, float y, int frame) {
  ImageData* img = FindImage(image);
  if (!img || frame < 0 || frame >= img->frames) return;
  unsigned texture = ImageTexture(*img);
  int col = frame % img->columns, row = frame / img->columns;
  float tw = float(img->texels.width), th = float(img->texels.height);
  float px = float(col * (img->width + 2) + 1), py = float(row * (img->height + 2) + 1);
  PushRect(texture, x - kTieBiasX, y - kTieBiasY, -img->handleX, -img->handleY, img->width - img->handleX,
           img->height - img->handleY, px / tw, py / th, (px + img->width) / tw,
           (py + img->height) / th);
}
