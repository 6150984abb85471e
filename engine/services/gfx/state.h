// The drawing service's one state struct, shared by the graphics*.cpp files
// of the service and by nothing else.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/services/gfx/fonts.h"
#include "engine/services/gfx/masks.h"
#include "engine/services/gfx/pixels.h"
#include "engine/services/gfx/renderer.h"
#include "engine/services/graphics.h"

namespace gfx {

// The smallest rectangle of a frame holding every texel with alpha above 0.
struct FrameBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool opaque = false;  // every texel of the frame has alpha 255
};

// What the alpha of a texture's texels can be, which decides the cheapest
// way to rasterise a quad of it that gives the same pixels.
enum class Texels {
  kBlended,  // any alpha (or filtered, which mixes neighbours)
  kBinary,   // alpha 0 or 255 only, unfiltered
  kOpaque,   // alpha 255 everywhere it is sampled (and plain colour)
};

struct ImageData {
  int width = 0, height = 0, frames = 0;  // frame size and count
  float handleX = 0, handleY = 0;
  int flags = 0;
  int columns = 1;  // frames per row of the texture
  // Frames side by side, each inside a one-pixel border that repeats its edge
  // pixels, so filtered sampling never picks up a neighbouring frame.
  RgbaImage texels;
  std::vector<BitMask> masks;  // one per frame, placed by the handle
  std::vector<FrameBox> boxes;
  bool binaryAlpha = true;     // every texel fully opaque or fully clear
  unsigned texture = 0;
  long generation = -1;  // renderer generation the texture belongs to
  long version = 0;      // bumped when pixels change (GrabImage)
};

struct PixmapData {
  RgbaImage pixels;
};

// Quads waiting to go to the GPU as one draw call.
struct Batch {
  Primitive primitive = Primitive::Quads;
  unsigned texture = 0;
  int blend = AlphaBlend;
  std::vector<Vertex> vertices;
};

// Masks depend on the handle too; SetImageHandle bumps the version.
struct TransformedMaskKey {
  Image image;
  long version;
  int frame;
  float rot, sx, sy;
  bool operator<(const TransformedMaskKey& o) const {
    return std::tie(image, version, frame, rot, sx, sy) <
           std::tie(o.image, o.version, o.frame, o.rot, o.sx, o.sy);
  }
};

struct GraphicsServiceState {
  std::unique_ptr<Renderer> renderer;
  bool headless = true;
  bool open = false;
  int width = 0, height = 0, depth = 0, hertz = 0;
  float virtualWidth = 0, virtualHeight = 0;
  std::string title;
  RgbaImage icon;  // empty: the window system's own
  int driver = 0;
  bool fakeModes = false;
  std::vector<GraphicsMode> modes;
  long flips = 0;
  long windowsMade = 0;  // by OpenGraphics; a later mode reshapes the open one
  int presentCostMs = 0;  // what a presentation costs the virtual clock (tests)

  // drawing state
  int red = 255, green = 255, blue = 255;
  float alpha = 1;
  int blend = MaskBlend;
  float rotation = 0, scaleX = 1, scaleY = 1;
  float ix = 1, iy = 0, jx = 0, jy = 1;  // rotation and scale as one matrix
  Font font = 0;
  bool autoMidHandle = false;

  bool batching = true;
  bool shortcuts = true;  // SetDrawShortcuts
  Batch batch;
  RenderStats stats;
  bool recordTexts = false;
  std::vector<DrawnText> drawnTexts;

  // Handles index these from 1 and are never reused, so a stale handle finds nothing.
  std::vector<std::unique_ptr<ImageData>> images;
  std::vector<std::unique_ptr<PixmapData>> pixmaps;
  std::vector<std::unique_ptr<FontData>> fonts;
  FontData defaultFont;
  bool defaultFontBuilt = false;
  std::map<TransformedMaskKey, BitMask> maskCache;
};

GraphicsServiceState& GfxService();

// Lookups: null for 0, stale or unknown handles.
ImageData* FindImage(Image image);
PixmapData* FindPixmap(Pixmap pixmap);
FontData* FindFont(Font font);  // 0 and unknown fonts give the built-in one
// Sends the waiting batch to the renderer.
void FlushBatch();
// Queues one quad (4 corners) or line (2 ends) under the current blend mode.
void PushQuad(unsigned texture, Texels texels, const Vertex* corners);
void PushLine(const Vertex* ends);
// Queues a rectangle given in local coordinates, turned and scaled by the
// current rotation and scale about the origin (ox, oy), tinted by the current
// colour and alpha; (u0, v0)-(u1, v1) is its part of the texture.
void PushRect(unsigned texture, Texels texels, float ox, float oy, float x0, float y0, float x1,
              float y1, float u0, float v0, float u1, float v1);
// While texts are recorded, notes a rectangle (local coordinates about (ox,
// oy), as PushRect places it) that hides what was drawn under it: only an
// unturned one drawn fully opaque, so layout tests see what a player sees.
void NoteCover(float ox, float oy, float x0, float y0, float x1, float y1);
// Makes sure the image's / font's texture exists in the current drawing context.
unsigned ImageTexture(ImageData& image);
unsigned FontTexture(FontData& font);
// Drops every texture id: the context they lived in is gone.
void ForgetTextures();

}  // namespace gfx
