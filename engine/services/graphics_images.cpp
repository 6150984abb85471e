// Images cut into frames, their collision masks, and CPU-side pixmaps.
#include <algorithm>
#include <cmath>

#include "engine/services/files.h"
#include "engine/services/gfx/state.h"
#include "engine/services/graphics.h"

namespace gfx {
namespace {

// This limit counts the one-pixel border on each side of a frame, so a frame can be at most 8190
// pixels wide.
constexpr int kMaxTextureSide = 8192;
// Texel bytes allowed for one image or pixmap (256 MiB).
constexpr size_t kMaxImageBytes = size_t(256) << 20;
// Rotated and scaled masks kept for reuse; a game uses a few dozen at most.
constexpr size_t kMaskCacheSize = 512;

template <typename T>
T* FindIn(std::vector<std::unique_ptr<T>>& table, int handle) {
  // Handles are 1-based. A freed slot holds null, so a stale handle also gives null.
  if (handle <= 0 || handle > int(table.size())) return nullptr;
  return table[size_t(handle - 1)].get();
}

template <typename T>
int AddTo(std::vector<std::unique_ptr<T>>& table, std::unique_ptr<T> item) {
  // The new handle is the new table size. Handles are never reused.
  table.push_back(std::move(item));
  return int(table.size());
}

// Copies a w x h block of src at (sx, sy) into frame `frame` of the texel
// layout, with its one-pixel border repeating the edge pixels.
void WriteFrame(ImageData& img, int frame, const RgbaImage& src, int sx, int sy) {
  int w = img.width, h = img.height;
  // The frame's cell has its top-left at (col*(w+2), row*(h+2)), and its interior starts one texel
  // in. For example, with w = 16 and 2 columns, frame 3 is at column 1, row 1, so cx = 18.
  int cx = (frame % img.columns) * (w + 2), cy = (frame / img.columns) * (h + 2);
  for (int y = -1; y <= h; ++y) {
    // Clamping copies the edge pixels into the border ring. Filtering at a frame's edge then mixes
    // in the frame's own colour and never a neighbouring frame's.
    int ry = std::clamp(y, 0, h - 1);
    for (int x = -1; x <= w; ++x) {
      int rx = std::clamp(x, 0, w - 1);
      const uint8_t* s = src.At(sx + rx, sy + ry);
      std::copy(s, s + 4, img.texels.At(cx + 1 + x, cy + 1 + y));
    }
  }
  img.masks[size_t(frame)] = MaskFromAlpha(src, sx, sy, w, h);
  // The box starts inverted (x0 = w, x1 = 0). A frame with no texel of nonzero alpha therefore
  // keeps x1 <= x0, which DrawImage reads as no box. A frame counts as opaque until one texel has
  // alpha below 255.
  FrameBox box{w, h, 0, 0, true};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t alpha = src.At(sx + x, sy + y)[3];
      if (alpha != 255) box.opaque = false;
      // binaryAlpha covers the whole image: one partly clear texel in any frame clears it. Nothing
      // here sets it back.
      if (alpha != 0 && alpha != 255) img.binaryAlpha = false;
      if (alpha == 0) continue;
      box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x + 1), box.y1 = std::max(box.y1, y + 1);
    }
  img.boxes[size_t(frame)] = box;
}

// An image with room for `frames` frames of w x h; null when too large.
std::unique_ptr<ImageData> NewImage(int w, int h, int frames, int flags) {
  // Each side plus its border must fit in one texture side.
  if (w <= 0 || h <= 0 || frames <= 0 || w + 2 > kMaxTextureSide || h + 2 > kMaxTextureSide)
    return nullptr;
  // The product is taken in size_t so large sizes cannot overflow int. It counts the borders and 4
  // bytes per texel.
  if (size_t(w + 2) * size_t(h + 2) * size_t(frames) * 4 > kMaxImageBytes) return nullptr;
  auto img = std::make_unique<ImageData>();
  img->width = w;
  img->height = h;
  img->frames = frames;
  img->flags = flags;
  // Roughly square textures, within the size every driver takes.
  int columns = int(std::ceil(std::sqrt(double(frames) * (h + 2) / double(w + 2))));
  // There are never more columns than frames, and a row of cells must fit in one texture side.
  columns = std::clamp(columns, 1, std::max(1, std::min(frames, kMaxTextureSide / (w + 2))));
  int rows = (frames + columns - 1) / columns;
  // If the rows needed still exceed the texture side, the image is refused.
  if (rows * (h + 2) > kMaxTextureSide) return nullptr;
  img->columns = columns;
  img->texels = RgbaImage(columns * (w + 2), rows * (h + 2));
  img->masks.assign(size_t(frames), BitMask(w, h));
  img->boxes.assign(size_t(frames), FrameBox());
  // Auto mid-handle is read only when an image is made, so switching it later leaves existing
  // images alone.
  if (GfxService().autoMidHandle) {
    img->handleX = w * 0.5f;
    img->handleY = h * 0.5f;
  }
  return img;
}

Image ImageFromPNG(const std::string& png, int cellWidth, int cellHeight, int first, int count,
                   int flags) {
  // A flags value of -1 means masked and filtered.
  if (flags == -1) flags = kImageMasked | kImageFiltered;
  RgbaImage pixels;
  if (!DecodePNG(png, pixels)) return 0;
  // A cell size of 0 or less makes the whole picture one cell.
  if (cellWidth <= 0) cellWidth = pixels.width;
  if (cellHeight <= 0) cellHeight = pixels.height;
  // Partial cells at the right and bottom edges are left out. For example, a 100-wide picture with
  // 30-wide cells gives 3 cells per row.
  int perRow = pixels.width / cellWidth, rows = pixels.height / cellHeight;
  int available = perRow * rows;
  if (first < 0 || first >= available || count <= 0) return 0;
  // The count is trimmed to the cells that exist. In a 4x2 grid, first 6 with count 5 loads 2
  // frames.
  count = std::min(count, available - first);
  // The mask colour is applied before frames are cut, so texels, masks and boxes all see its
  // result.
  if (flags & kImageMasked) ApplyMaskColour(pixels);
  auto img = NewImage(cellWidth, cellHeight, count, flags);
  if (!img) return 0;
  for (int f = 0; f < count; ++f) {
    int cell = first + f;
    WriteFrame(*img, f, pixels, (cell % perRow) * cellWidth, (cell / perRow) * cellHeight);
  }
  return AddTo(GfxService().images, std::move(img));
}

void UploadFrame(ImageData& img, int frame) {
  GraphicsServiceState& g = GfxService();
  // Nothing is sent unless a texture already exists under the current generation. Otherwise
  // ImageTexture later builds one from the texels, which already hold this frame.
  if (!g.open || !g.renderer || img.generation != g.renderer->Generation() || !img.texture) return;
  // The cell is copied with its border ring, so filtering at the texture's edges matches the
  // texels.
  int w = img.width + 2, h = img.height + 2;
  int cx = (frame % img.columns) * w, cy = (frame / img.columns) * h;
  RgbaImage cell(w, h);
  for (int y = 0; y < h; ++y)
    std::copy(img.texels.At(cx, cy + y), img.texels.At(cx, cy + y) + size_t(w) * 4, cell.At(0, y));
  g.renderer->UpdateTexture(img.texture, cx, cy, w, h, cell.px.data());
}

// Reads a rectangle of the back buffer in window pixels; whatever lies outside
// the window (or everything, headless) reads as opaque black.
RgbaImage ReadBackBuffer(int x, int y, int w, int h) {
  GraphicsServiceState& g = GfxService();
  RgbaImage out(w, h);
  FillOpaqueBlack(out);
  // Queued draws are sent first, so the read sees everything drawn so far.
  FlushBatch();
  if (!g.open || g.headless || !g.renderer) return out;
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // Reading is clipped to the window, and each row is copied at its offset into out. With x = -5,
  // window column 0 lands in column 5 of out.
  int x1 = std::min(x + w, g.width), y1 = std::min(y + h, g.height);
  if (x0 >= x1 || y0 >= y1) return out;
  RgbaImage part(x1 - x0, y1 - y0);
  if (!g.renderer->ReadPixels(x0, y0, part.width, part.height, part.px.data())) return out;
  for (int row = 0; row < part.height; ++row)
    std::copy(part.At(0, row), part.At(0, row) + size_t(part.width) * 4,
              out.At(x0 - x, y0 - y + row));
  return out;
}

const BitMask* PlacedMask(Image image, int frame, float rot, float sx, float sy, int& dx, int& dy) {
  GraphicsServiceState& g = GfxService();
  ImageData* img = FindImage(image);
  if (!img || frame < 0 || frame >= img->frames) return nullptr;
  const BitMask& mask = img->masks[size_t(frame)];
  // An upright, unscaled frame uses its own mask, shifted by the placement offset, and needs no
  // cache.
  if (rot == 0 && sx == 1 && sy == 1) {
    dx = PlacementOffset(img->handleX, kTieBiasX);
    dy = PlacementOffset(img->handleY, kTieBiasY);
    return &mask;
  }
  dx = dy = 0;
  // Version is bumped when the handle moves or a frame is grabbed. Entries made before such a
  // change no longer match, so a stale turned mask is never returned.
  TransformedMaskKey key{image, img->version, frame, rot, sx, sy};
  auto it = g.maskCache.find(key);
  if (it != g.maskCache.end()) return &it->second;
  // When the cache is full, all of it is dropped. Pointers from earlier calls then no longer hold,
  // which MasksOverlapScaled guards against.
  if (g.maskCache.size() >= kMaskCacheSize) g.maskCache.clear();
  return &g.maskCache.emplace(key, TransformMask(mask, img->handleX, img->handleY, rot, sx, sy))
              .first->second;
}

// How far from its handle the pixels of a placed frame can lie: its farthest
// corner, scaled (turning keeps the distance), and a margin for rounding the
// placement to whole pixels.
double Reach(const ImageData& img, float sx, float sy) {
  // For example, a 10x10 frame with its handle in the middle, at scale 2, has a farthest corner of
  // (5,5)*2. The reach is then about 14.14 + 2.
  double farthest = 0;
  for (float cx : {-img.handleX, float(img.width) - img.handleX})
    for (float cy : {-img.handleY, float(img.height) - img.handleY})
      farthest = std::max(farthest, std::hypot(double(cx) * sx, double(cy) * sy));
  return farthest + 2;
}

}  // namespace

ImageData* FindImage(Image image) { return FindIn(GfxService().images, image); }
PixmapData* FindPixmap(Pixmap pixmap) { return FindIn(GfxService().pixmaps, pixmap); }

// The texture is built lazily from the texels whenever the renderer's generation has changed.
// Closed graphics give 0.
unsigned ImageTexture(ImageData& img) {
  GraphicsServiceState& g = GfxService();
  if (!g.open || !g.renderer) return 0;
  if (img.generation != g.renderer->Generation()) {
    img.texture = g.renderer->CreateTexture(img.texels.width, img.texels.height,
                                            img.texels.px.data(), img.flags & kImageFiltered);
    img.generation = g.renderer->Generation();
  }
  return img.texture;
}

}  // namespace gfx

using namespace gfx;

void AutoMidHandle(bool on) { GfxService().autoMidHandle = on; }

Image LoadImage(const std::string& path, int flags) {
  std::string bytes;
  if (!ReadAllBytes(path, bytes)) return 0;
  // A plain load is one frame covering the whole picture.
  return ImageFromPNG(bytes, 0, 0, 0, 1, flags);
}

Image LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count,
                    int flags) {
  // A cell size here must be positive. ImageFromPNG would read 0 as the whole picture.
  if (cellWidth <= 0 || cellHeight <= 0) return 0;
  std::string bytes;
  if (!ReadAllBytes(path, bytes)) return 0;
  return ImageFromPNG(bytes, cellWidth, cellHeight, first, count, flags);
}

Image LoadAnimImageFromMemory(const std::string& png, int cellWidth, int cellHeight, int first,
                              int count, int flags) {
  if (cellWidth <= 0 || cellHeight <= 0) return 0;
  return ImageFromPNG(png, cellWidth, cellHeight, first, count, flags);
}

bool SetWindowIcon(const std::string& pngPath) {
  std::string bytes;
  RgbaImage icon;
  if (!ReadAllBytes(pngPath, bytes) || !DecodePNG(bytes, icon)) return false;
  GraphicsServiceState& g = GfxService();
  // The icon is kept so that windows opened later show it too.
  g.icon = std::move(icon);
  if (g.open && g.renderer) g.renderer->SetIcon(g.icon);
  return true;
}

Image CreateImage(int width, int height, int frames, int flags) {
  if (flags == -1) flags = kImageMasked | kImageFiltered;
  // Every created image is dynamic, whatever the flags asked.
  auto img = NewImage(width, height, frames, flags | kImageDynamic);
  if (!img) return 0;
  return AddTo(GfxService().images, std::move(img));
}

Image ImageFromPixmap(Pixmap pixmap, int flags) {
  const PixmapData* p = FindPixmap(pixmap);
  if (!p) return 0;
  // The pixels are copied, so applying the mask colour leaves the pixmap unchanged.
  RgbaImage pixels = p->pixels;
  if (flags & kImageMasked) ApplyMaskColour(pixels);
  auto img = NewImage(pixels.width, pixels.height, 1, flags);
  if (!img) return 0;
  WriteFrame(*img, 0, pixels, 0, 0);
  return AddTo(GfxService().images, std::move(img));
}

void GrabImage(Image image, int x, int y, int frame) {
  ImageData* img = FindImage(image);
  if (!img || frame < 0 || frame >= img->frames) return;
  // Virtual rectangle -> window pixels, then back to frame size by nearest sampling.
  float wx0, wy0, wx1, wy1;
  VirtualToWindow(float(x), float(y), wx0, wy0);
  VirtualToWindow(float(x + img->width), float(y + img->height), wx1, wy1);
  // The virtual rectangle is rounded to whole window pixels, at least 1x1.
  int X0 = int(std::lround(wx0)), Y0 = int(std::lround(wy0));
  int W = std::max(1, int(std::lround(wx1)) - X0), H = std::max(1, int(std::lround(wy1)) - Y0);
  RgbaImage window = ReadBackBuffer(X0, Y0, W, H);
  RgbaImage frameIn(img->width, img->height);
  for (int fy = 0; fy < img->height; ++fy) {
    // Each frame pixel takes the window pixel under its centre. A 32-wide frame over 64 window
    // pixels reads column int(3.5*64/32) = 7 for fx = 3.
    int sy = std::min(H - 1, int((fy + 0.5) * H / img->height));
    for (int fx = 0; fx < img->width; ++fx) {
      int sx = std::min(W - 1, int((fx + 0.5) * W / img->width));
      std::copy(window.At(sx, sy), window.At(sx, sy) + 4, frameIn.At(fx, fy));
    }
  }
  // Grabbed pixels get the same mask colour treatment as loaded ones.
  if (img->flags & kImageMasked) ApplyMaskColour(frameIn);
  WriteFrame(*img, frame, frameIn, 0, 0);
  // Bumping the version makes turned masks cached from the old pixels miss.
  ++img->version;
  // The frame is sent to the existing texture. Without one, the texture is built later from the
  // texels.
  UploadFrame(*img, frame);
}

void SetImageHandle(Image image, float x, float y) {
  if (ImageData* img = FindImage(image)) {
    img->handleX = x;
    img->handleY = y;
    // Turned masks are placed about the handle, so moving it bumps the version.
    ++img->version;
  }
}

void MidHandleImage(Image image) {
  if (ImageData* img = FindImage(image)) SetImageHandle(image, img->width * 0.5f, img->height * 0.5f);
}

int ImageWidth(Image image) {
  const ImageData* img = FindImage(image);
  return img ? img->width : 0;
}

int ImageHeight(Image image) {
  const ImageData* img = FindImage(image);
  return img ? img->height : 0;
}

int ImageFrames(Image image) {
  const ImageData* img = FindImage(image);
  return img ? img->frames : 0;
}

void FreeImage(Image image) {
  GraphicsServiceState& g = GfxService();
  ImageData* img = FindImage(image);
  if (!img) return;
  FlushBatch();  // queued quads may still use its texture
  if (g.open && g.renderer && img->texture && img->generation == g.renderer->Generation())
    g.renderer->DeleteTexture(img->texture);
  // Cached turned masks of this image are dropped along with it.
  for (auto it = g.maskCache.begin(); it != g.maskCache.end();)
    it = it->first.image == image ? g.maskCache.erase(it) : std::next(it);
  // The slot is emptied, not erased, so other handles keep their indexes.
  g.images[size_t(image - 1)].reset();
}

Pixmap LoadPixmapFromMemory(const std::string& png) {
  auto pixmap = std::make_unique<PixmapData>();
  if (!DecodePNG(png, pixmap->pixels)) return 0;
  return AddTo(GfxService().pixmaps, std::move(pixmap));
}

Pixmap LoadPixmap(const std::string& path) {
  std::string bytes;
  if (!ReadAllBytes(path, bytes)) return 0;
  return LoadPixmapFromMemory(bytes);
}

Pixmap CreatePixmap(int width, int height) {
  // The size is checked against the same byte cap as images before anything is allocated.
  if (width <= 0 || height <= 0 || size_t(width) * size_t(height) * 4 > kMaxImageBytes) return 0;
  auto pixmap = std::make_unique<PixmapData>();
  pixmap->pixels = RgbaImage(width, height);
  return AddTo(GfxService().pixmaps, std::move(pixmap));
}

int PixmapWidth(Pixmap pixmap) {
  const PixmapData* p = FindPixmap(pixmap);
  return p ? p->pixels.width : 0;
}

int PixmapHeight(Pixmap pixmap) {
  const PixmapData* p = FindPixmap(pixmap);
  return p ? p->pixels.height : 0;
}

uint32_t ReadPixel(Pixmap pixmap, int x, int y) {
  const PixmapData* p = FindPixmap(pixmap);
  if (!p || x < 0 || y < 0 || x >= p->pixels.width || y >= p->pixels.height) return 0;
  const uint8_t* px = p->pixels.At(x, y);
  // The pixmap is stored as RGBA bytes and repacked here as 0xAARRGGBB. Bytes (1,2,3,255) give
  // 0xFF010203.
  return uint32_t(px[3]) << 24 | uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
}

std::vector<uint32_t> PixmapPixels(Pixmap pixmap) {
  const PixmapData* p = FindPixmap(pixmap);
  if (!p) return {};
  // The pixel count is multiplied in size_t so it cannot overflow int.
  std::vector<uint32_t> out(size_t(p->pixels.width) * size_t(p->pixels.height));
  const uint8_t* px = p->pixels.px.data();
  for (uint32_t& argb : out) {
    argb = uint32_t(px[3]) << 24 | uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
    px += 4;
  }
  return out;
}

void WritePixel(Pixmap pixmap, int x, int y, uint32_t argb) {
  PixmapData* p = FindPixmap(pixmap);
  if (!p || x < 0 || y < 0 || x >= p->pixels.width || y >= p->pixels.height) return;
  uint8_t* px = p->pixels.At(x, y);
  px[0] = uint8_t(argb >> 16);
  px[1] = uint8_t(argb >> 8);
  px[2] = uint8_t(argb);
  px[3] = uint8_t(argb >> 24);
}

Pixmap GrabPixmap(int x, int y, int width, int height) {
  // The rectangle is in window pixels, not virtual ones. Parts outside the window come back opaque
  // black.
  if (width <= 0 || height <= 0 || size_t(width) * size_t(height) * 4 > kMaxImageBytes) return 0;
  auto pixmap = std::make_unique<PixmapData>();
  pixmap->pixels = ReadBackBuffer(x, y, width, height);
  return AddTo(GfxService().pixmaps, std::move(pixmap));
}

bool EncodePNG(Pixmap pixmap, int compression, std::string& out) {
  const PixmapData* p = FindPixmap(pixmap);
  return p && EncodePNGBytes(p->pixels, compression, out);
}

int SavePixmapPNG(Pixmap pixmap, const std::string& path, int compression) {
  std::string bytes;
  if (!EncodePNG(pixmap, compression, bytes)) return 0;
  // AtomicWrite gives the temporary-file-then-rename write promised in the header.
  return AtomicWrite(path, bytes) ? 1 : 0;
}

void FreePixmap(Pixmap pixmap) {
  // Only the slot is emptied. The handle is never reused.
  if (FindPixmap(pixmap)) GfxService().pixmaps[size_t(pixmap - 1)].reset();
}

int MasksOverlap(Image a, int xA, int yA, int frameA, Image b, int xB, int yB, int frameB) {
  // A rotation of 0 and a scale of 1 take the untransformed path in PlacedMask.
  return MasksOverlapScaled(a, xA, yA, frameA, 0, 1, 1, b, xB, yB, frameB, 0, 1, 1);
}

int MasksOverlapScaled(Image a, int xA, int yA, int frameA, float rotA, float sxA, float syA,
                       Image b, int xB, int yB, int frameB, float rotB, float sxB, float syB) {
  // Too far apart to touch: no mask needs turning (the fire bars' flames turn
  // every frame, and would make a new mask each time).
  const ImageData* imgA = FindImage(a);
  const ImageData* imgB = FindImage(b);
  if (!imgA || !imgB) return 0;
  // The distance between the two placement points is compared with the two reaches. Only a pair
  // that might touch builds any turned mask.
  const double apart = std::hypot(double(xB) - xA, double(yB) - yA);
  if (apart > Reach(*imgA, sxA, syA) + Reach(*imgB, sxB, syB)) return 0;
  int dxA, dyA, dxB, dyB;
  const BitMask* ma = PlacedMask(a, frameA, rotA, sxA, syA, dxA, dyA);
  if (!ma) return 0;
  // The cache may be cleared while fetching b's mask; keep a's alive by copying if so.
  BitMask keepA;
  // Near the cache limit, fetching b's mask may clear the cache and free a's. A copy of a's mask
  // keeps the comparison working.
  if (GfxService().maskCache.size() + 1 >= kMaskCacheSize) {
    keepA = *ma;
    ma = &keepA;
  }
  const BitMask* mb = PlacedMask(b, frameB, rotB, sxB, syB, dxB, dyB);
  if (!mb) return 0;
  // The placement offsets are 0 for turned masks and the handle shift for upright ones.
  return MasksTouch(*ma, xA + dxA, yA + dyA, *mb, xB + dxB, yB + dyB) ? 1 : 0;
}
