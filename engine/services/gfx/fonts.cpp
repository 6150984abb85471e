// FreeType rasterising and the glyph atlas packer.
#include "engine/services/gfx/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace gfx {
namespace {

FT_Library FreeType() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Fonts without a Unicode map (symbol fonts) put Latin-1 at 0xF000 + code.
FT_UInt GlyphIndexFor(FT_Face face, int code, bool symbol) {
  FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
  if (index == 0 && symbol) index = FT_Get_Char_Index(face, FT_ULong(0xF000 + code));
  return index;
}

constexpr int kFirstCode = 32, kLastCode = 255;
// Sizes and glyph bitmaps past these are refused, so that a broken or hostile
// font file cannot make the atlas take gigabytes (the game's largest size is 115).
constexpr int kMaxPixelSize = 256;
constexpr int kMaxGlyphSide = 512;
// A glyph may reach well past its em square, but not by this much; and all
// glyphs together must fit an atlas of this many pixels (a real font at the
// largest size the game uses needs a quarter of it).
constexpr int GlyphSideLimit(int pixelSize) { return std::min(kMaxGlyphSide, 4 * pixelSize + 16); }
constexpr long kMaxAtlasPixels = 16L << 20;

// A rendered glyph's coverage as one byte a pixel, 0..255, rows packed.
void CopyCoverage(const FT_Bitmap& bm, int w, int h, uint8_t* out) {
  const int levels = std::max(int(bm.num_grays) - 1, 1);
  for (int row = 0; row < h; ++row) {
    const uint8_t* src = bm.buffer + row * bm.pitch;
    uint8_t* dst = out + size_t(row) * size_t(w);
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (int col = 0; col < w; ++col) dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
    } else if (levels == 255) {
      std::memcpy(dst, src, size_t(w));  // the usual 256 grey levels are coverage already
    } else {
      for (int col = 0; col < w; ++col) dst[col] = uint8_t(std::min(255, src[col] * 255 / levels));
    }
  }
}

// What a TrueType font's hinting program claims it needs (twilight points,
// storage, function and instruction definitions, stack, bytes of glyph code),
// roughly in bytes as FreeType allocates and clears it at every load. Real
// fonts claim tens of kilobytes; a damaged one can claim megabytes.
long HintingBytes(FT_Face face) {
  const auto* maxp = static_cast<const TT_MaxProfile*>(FT_Get_Sfnt_Table(face, FT_SFNT_MAXP));
  if (!maxp || maxp->version < 0x10000) return 0;
  return 49L * maxp->maxTwilightPoints + 8L * maxp->maxStorage +
         24L * (maxp->maxFunctionDefs + maxp->maxInstructionDefs) + 8L * maxp->maxStackElements +
         long(maxp->maxSizeOfInstructions);
}
constexpr long kMaxHintingBytes = 256L << 10;

}  // namespace

void PackAtlas(std::vector<GlyphBitmap>& bitmaps, FontData& font) {
  // One pixel of transparent gutter round every glyph keeps filtered sampling clean.
  long area = 0;
  int widest = 1;
  for (const GlyphBitmap& g : bitmaps) {
    area += long(g.w + 2) * long(g.h + 2);
    widest = std::max(widest, g.w + 2);
  }
  int width = 64;
  while (long(width) * width < area * 5 / 4 || width < widest) width *= 2;
  std::vector<GlyphBitmap*> order;
  for (GlyphBitmap& g : bitmaps) order.push_back(&g);
  std::stable_sort(order.begin(), order.end(),
                   [](const GlyphBitmap* a, const GlyphBitmap* b) { return a->h > b->h; });
  int x = 0, y = 0, shelf = 0;
  for (GlyphBitmap* g : order) {
    if (x + g->w + 2 > width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    Glyph& glyph = font.glyphs[g->code];
    glyph.x = x + 1;
    glyph.y = y + 1;
    glyph.w = g->w;
    glyph.h = g->h;
    x += g->w + 2;
    shelf = std::max(shelf, g->h + 2);
  }
  font.atlas = RgbaImage(width, std::max(y + shelf, 1));
  for (const GlyphBitmap& g : bitmaps) {
    const Glyph& glyph = font.glyphs[g.code];
    for (int row = 0; row < g.h; ++row) {
      const uint8_t* src = g.coverage.data() + size_t(row) * size_t(g.w);
      uint8_t* dst = font.atlas.At(glyph.x, glyph.y + row);
      for (int col = 0; col < g.w; ++col, dst += 4) {
        dst[0] = dst[1] = dst[2] = 255;
        dst[3] = src[col];
      }
    }
  }
}

bool BuildFreeTypeFont(const std::string& bytes, int pixelSize, bool smooth, FontData& out) {
  FT_Library library = FreeType();
  if (!library || bytes.empty() || pixelSize <= 0 || pixelSize > kMaxPixelSize) return false;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                         FT_Long(bytes.size()), 0, &face) != 0)
    return false;
  bool symbol = false;
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    symbol = true;
  }
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
    FT_Done_Face(face);
    return false;
  }
  FontData font;
  font.filtered = smooth;
  font.ascent = int(face->size->metrics.ascender >> 6);
  font.height = int((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
  // A damaged font can claim a descender above its ascender (or absurd
  // metrics); a line of its text is then as high as the size asked for.
  if (font.height <= 0 || font.height > 8 * pixelSize) font.height = pixelSize;
  FT_Int32 loadFlags = smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  // Such a font is drawn without hinting rather than clear megabytes each time it loads.
  if (HintingBytes(face) > kMaxHintingBytes) loadFlags |= FT_LOAD_NO_HINTING;
  const int side = GlyphSideLimit(pixelSize);
  std::vector<GlyphBitmap> bitmaps;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    FT_UInt index = GlyphIndexFor(face, code, symbol);
    if (FT_Load_Glyph(face, index, loadFlags) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    // An outline far past its size is refused before it is rendered: a
    // hostile font can make the rasteriser fill gigabytes for one glyph.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_BBox box;
      FT_Outline_Get_CBox(&slot->outline, &box);
      if ((box.xMax - box.xMin) / 64 > side || (box.yMax - box.yMin) / 64 > side) continue;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
      continue;
    Glyph& glyph = font.glyphs[code];
    glyph.advance = int(std::clamp<FT_Pos>(slot->advance.x, 0, 4096 * 64));
    const FT_Bitmap& bm = slot->bitmap;
    int w = int(bm.width), h = int(bm.rows);
    if (w <= 0 || h <= 0 || w > side || h > side || !bm.buffer || bm.pitch <= 0)
      continue;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) continue;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    GlyphBitmap g{code, w, h, std::vector<uint8_t>(size_t(w) * size_t(h))};
    CopyCoverage(bm, w, h, g.coverage.data());
    bitmaps.push_back(std::move(g));
  }
  FT_Done_Face(face);
  long area = 0;
  for (const GlyphBitmap& g : bitmaps) area += long(g.w + 2) * long(g.h + 2);
  if (area > kMaxAtlasPixels) return false;
  PackAtlas(bitmaps, font);
  out = std::move(font);
  return true;
}

int MeasureText(const FontData& font, const std::string& text) {
  long sum = 0;
  for (unsigned char ch : text) sum += font.glyphs[ch].advance;
  return int((sum + 32) >> 6);
}

}  // namespace gfx
