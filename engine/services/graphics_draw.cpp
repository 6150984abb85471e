// Turning draw calls into quads and lines, and grouping consecutive ones that
// share a texture and blend mode into a single draw call.
#include <algorithm>
#include <cmath>

#include "engine/services/gfx/state.h"
#include "engine/services/graphics.h"
#include "engine/services/graphics_internal.h"

namespace gfx {
namespace {

// Large enough that a whole frame of sprites is a handful of calls, small
// enough that the vertex buffer stays in cache-friendly sizes.
constexpr size_t kMaxBatchVertices = 4 * 4096;

void Enqueue(Primitive primitive, unsigned texture, int blend, const Vertex* vertices, int count) {
  GraphicsServiceState& g = GfxService();
  Batch& b = g.batch;
  if (!b.vertices.empty() &&
      (b.primitive != primitive || b.texture != texture || b.blend != blend))
    FlushBatch();
  b.primitive = primitive;
  b.texture = texture;
  b.blend = blend;
  b.vertices.insert(b.vertices.end(), vertices, vertices + count);
  if (b.vertices.size() >= kMaxBatchVertices) FlushBatch();
}

uint8_t AlphaByte(float alpha) { return uint8_t(std::lround(std::clamp(alpha, 0.f, 1.f) * 255)); }

// Where a frame's texels start in the image's texture, and the texture's size.
void FramePlace(const ImageData& img, int frame, float& px, float& py, float& tw, float& th) {
  int col = frame % img.columns, row = frame / img.columns;
  tw = float(img.texels.width), th = float(img.texels.height);
  px = float(col * (img.width + 2) + 1), py = float(row * (img.height + 2) + 1);
}

Texels FrameTexels(const ImageData& img, int frame) {
  return img.boxes[size_t(frame)].opaque                      ? Texels::kOpaque
         : img.binaryAlpha && !(img.flags & kImageFiltered) ? Texels::kBinary
                                                              : Texels::kBlended;
}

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

// The blend mode the rasteriser is given: a cheaper one where it gives the
// very same pixels (a software rasteriser pays most for reading back and
// blending the destination).
int RasterBlend(int blend, Texels texels, uint8_t alpha) {
  if (!GfxService().shortcuts) return blend;
  // An opaque quad (plain colour, or a frame with no clear texel; its border
  // repeats its edge, so filtering mixes in nothing clear) replaces what is
  // under it: without the alpha test the rasteriser fills it as a block.
  if (texels == Texels::kOpaque && alpha == 255 && (blend == AlphaBlend || blend == MaskBlend))
    return SolidBlend;
  // Every fragment's alpha is 0: blending would give the destination back.
  if (alpha == 0 && (blend == AlphaBlend || blend == LightBlend)) return MaskBlend;
  // Every fragment's alpha is 0 or 1: blending either keeps the destination or
  // replaces it, which the alpha test does without reading it back.
  if (alpha == 255 && texels != Texels::kBlended && blend == AlphaBlend) return MaskBlend;
  return blend;
}

void PushQuad(unsigned texture, Texels texels, const Vertex* corners) {
  GraphicsServiceState& g = GfxService();
  ++g.stats.quads;
  int blend = RasterBlend(g.blend, texels, corners[0].a);
  if (g.batching) {
    Enqueue(Primitive::Quads, texture, blend, corners, 4);
    return;
  }
  FlushBatch();
  if (g.open && g.renderer) g.renderer->DrawPlain(texture, blend, corners, 1);
  ++g.stats.batches;
}

void PushLine(const Vertex* ends) {
  GraphicsServiceState& g = GfxService();
  ++g.stats.lines;
  Enqueue(Primitive::Lines, 0, g.blend, ends, 2);
}

void PushRect(unsigned texture, Texels texels, float ox, float oy, float x0, float y0, float x1,
              float y1, float u0, float v0, float u1, float v1) {
  const GraphicsServiceState& g = GfxService();
  uint8_t r = uint8_t(g.red), gr = uint8_t(g.green), b = uint8_t(g.blue), a = AlphaByte(g.alpha);
  const float lx[4] = {x0, x1, x1, x0}, ly[4] = {y0, y0, y1, y1};
  const float tu[4] = {u0, u1, u1, u0}, tv[4] = {v0, v0, v1, v1};
  Vertex quad[4];
  for (int i = 0; i < 4; ++i)
    quad[i] = Vertex{ox + g.ix * lx[i] + g.iy * ly[i], oy + g.jx * lx[i] + g.jy * ly[i], tu[i], tv[i],
                     r, gr, b, a};
  PushQuad(texture, texels, quad);
}

}  // namespace gfx

using namespace gfx;

void DrawRect(float x, float y, float w, float h) {
  PushRect(0, Texels::kOpaque, x, y, 0, 0, w, h, 0, 0, 0, 0);
  NoteCover(x, y, 0, 0, w, h);
}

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
  // A texture the driver refused (too large) must not show as a plain box.
  if (texture == 0 && GfxService().open) return;
  int blend = GfxService().blend;
  // Where transparent texels change nothing, only the part of the frame that
  // has any opaque texel is drawn (a texel more when filtered, for the
  // neighbours that filtering mixes in).
  int x0 = 0, y0 = 0, x1 = img->width, y1 = img->height;
  if (GfxService().shortcuts && (blend == AlphaBlend || blend == LightBlend || blend == MaskBlend)) {
    const FrameBox& box = img->boxes[size_t(frame)];
    if (box.x1 > box.x0) {
      int grow = (img->flags & kImageFiltered) ? 1 : 0;
      x0 = std::max(box.x0 - grow, 0), y0 = std::max(box.y0 - grow, 0);
      x1 = std::min(box.x1 + grow, img->width), y1 = std::min(box.y1 + grow, img->height);
    }
  }
  float px, py, tw, th;
  FramePlace(*img, frame, px, py, tw, th);
  PushRect(texture, FrameTexels(*img, frame), x - kTieBiasX,
           y - kTieBiasY, x0 - img->handleX, y0 - img->handleY, x1 - img->handleX,
           y1 - img->handleY, (px + x0) / tw, (py + y0) / th, (px + x1) / tw, (py + y1) / th);
}

void DrawImageRect(Image image, float x, float y, float w, float h, int frame) {
  ImageData* img = FindImage(image);
  if (!img || frame < 0 || frame >= img->frames) return;
  unsigned texture = ImageTexture(*img);
  if (texture == 0 && GfxService().open) return;
  float px, py, tw, th;
  FramePlace(*img, frame, px, py, tw, th);
  PushRect(texture, FrameTexels(*img, frame), x, y, 0, 0, w, h, px / tw, py / th,
           (px + float(img->width)) / tw, (py + float(img->height)) / th);
}

void DrawImageRectPart(Image image, float x, float y, float w, float h, int frame, float x0,
                       float y0, float x1, float y1) {
  ImageData* img = FindImage(image);
  if (!img || frame < 0 || frame >= img->frames || w <= 0 || h <= 0) return;
  x0 = std::max(x0, x), y0 = std::max(y0, y);
  x1 = std::min(x1, x + w), y1 = std::min(y1, y + h);
  if (x0 >= x1 || y0 >= y1) return;
  unsigned texture = ImageTexture(*img);
  if (texture == 0 && GfxService().open) return;
  float px, py, tw, th;
  FramePlace(*img, frame, px, py, tw, th);
  // The texture coordinates run over the part as they ran over the whole, so
  // each pixel samples the texel it sampled before. The corners are placed
  // from the origin, not from (x, y), so they land exactly on x0 .. y1 (the
  // edges of whatever hides the rest).
  const float fw = float(img->width), fh = float(img->height);
  auto u = [&](float at) { return (px + (at - x) / w * fw) / tw; };
  auto v = [&](float at) { return (py + (at - y) / h * fh) / th; };
  PushRect(texture, FrameTexels(*img, frame), 0, 0, x0, y0, x1, y1, u(x0), v(y0), u(x1), v(y1));
}

bool OpaqueImageRect(Image image, float x, float y, int frame, float& x0, float& y0, float& x1,
                     float& y1) {
  ImageData* img = FindImage(image);
  if (!img || frame < 0 || frame >= img->frames) return false;
  // The corners DrawImage gives an upright, unscaled frame (see there).
  x0 = (x - kTieBiasX) + -img->handleX, y0 = (y - kTieBiasY) + -img->handleY;
  x1 = (x - kTieBiasX) + (float(img->width) - img->handleX);
  y1 = (y - kTieBiasY) + (float(img->height) - img->handleY);
  return img->boxes[size_t(frame)].opaque;
}

void SetDrawShortcuts(bool on) {
  FlushBatch();
  GfxService().shortcuts = on;
}
