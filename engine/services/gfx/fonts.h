// Fonts as glyph atlases: TrueType faces rasterised through FreeType, and the
// built-in bitmap font that works with no font files at all.
#pragma once
#include <string>

#include "engine/services/gfx/pixels.h"

namespace gfx {

struct Glyph {
  int advance = 0;                 // pen advance in 1/64 pixels
  int x = 0, y = 0, w = 0, h = 0;  // rectangle in the atlas (w 0: nothing to draw)
  int left = 0, top = 0;           // bitmap offset from the pen and above the baseline
};

struct FontData {
  int ascent = 0;  // baseline below the top of the text, pixels
  int height = 0;  // ascender - descender, pixels
  Glyph glyphs[256];
  RgbaImage atlas;  // white, coverage in alpha
  bool filtered = false;
  unsigned texture = 0;
  long generation = -1;
};

// Codes 32..255 read as Latin-1; false when FreeType cannot use the bytes.
bool BuildFreeTypeFont(const std::string& bytes, int pixelSize, bool smooth, FontData& out);
void BuildDefaultFont(FontData& out);

// Sum of advances of the bytes of text, rounded to whole pixels.
int MeasureText(const FontData& font, const std::string& text);

// Packs glyph bitmaps (one byte of coverage each) into font.atlas and fills their rectangles.
struct GlyphBitmap {
  int code = 0, w = 0, h = 0;
  std::vector<uint8_t> coverage;
};
void PackAtlas(std::vector<GlyphBitmap>& bitmaps, FontData& font);

}  // namespace gfx
