// Font handles, text measuring and drawing from the glyph atlases.
#include <algorithm>

#include "engine/services/files.h"
#include "engine/services/gfx/state.h"
#include "engine/services/graphics.h"

namespace gfx {

// Font handles are 1-based indexes into g.fonts, so handle 3 reads fonts[2]. Handle 0, a handle
// out of range and a freed (null) slot all fall back to the default font. That font is built on
// first need, so the function never returns null.
FontData* FindFont(Font font) {
  GraphicsServiceState& g = GfxService();
  if (font > 0 && font <= int(g.fonts.size()) && g.fonts[size_t(font - 1)])
    return g.fonts[size_t(font - 1)].get();
  if (!g.defaultFontBuilt) {
    BuildDefaultFont(g.defaultFont);
    g.defaultFontBuilt = true;
  }
  return &g.defaultFont;
}

// The texture is made again whenever the renderer's generation differs from the one it was made
// under. Afterwards it is reused until that changes. With graphics closed, or no renderer, the
// result is 0.
unsigned FontTexture(FontData& font) {
  GraphicsServiceState& g = GfxService();
  if (!g.open || !g.renderer) return 0;
  if (font.generation != g.renderer->Generation()) {
    font.texture = g.renderer->CreateTexture(font.atlas.width, font.atlas.height,
                                             font.atlas.px.data(), font.filtered);
    font.generation = g.renderer->Generation();
  }
  return font.texture;
}

// The bounds of a local rectangle as PushRect places it (rotated and scaled about the origin).
InkBox TransformedBox(float ox, float oy, float x0, float y0, float x1, float y1) {
  const GraphicsServiceState& g = GfxService();
  // The box starts inverted, so the first corner visited sets every edge and the other three only
  // widen it.
  InkBox box{1e30f, 1e30f, -1e30f, -1e30f};
  for (float lx : {x0, x1})
    for (float ly : {y0, y1}) {
      // This is the same transform PushRect applies, so the box bounds exactly the quad that is
      // drawn.
      const float vx = ox + g.ix * lx + g.iy * ly, vy = oy + g.jx * lx + g.jy * ly;
      box = InkBox{std::min(box.x0, vx), std::min(box.y0, vy), std::max(box.x1, vx), std::max(box.y1, vy)};
    }
  return box;
}

}  // namespace gfx

using namespace gfx;

// A failed build returns 0 and adds nothing. On success the handle is the table size after the
// push, which makes it 1-based. Freed slots are never refilled, so each new handle is larger than
// all before it.
Font LoadImageFontFromMemory(const std::string& bytes, int size, int style) {
  auto font = std::make_unique<FontData>();
  if (!BuildFreeTypeFont(bytes, size, (style & kFontSmooth) != 0, *font)) return 0;
  GraphicsServiceState& g = GfxService();
  g.fonts.push_back(std::move(font));
  return int(g.fonts.size());
}

Font LoadImageFont(const std::string& path, int size, int style) {
  std::string bytes;
  if (!ReadAllBytes(path, bytes)) return 0;
  return LoadImageFontFromMemory(bytes, size, style);
}

void FreeFont(Font font) {
  GraphicsServiceState& g = GfxService();
  if (font <= 0 || font > int(g.fonts.size()) || !g.fonts[size_t(font - 1)]) return;
  FontData& data = *g.fonts[size_t(font - 1)];
  // Queued quads may still refer to this font's texture, so the batch is drawn before that texture
  // can go.
  FlushBatch();
  // Only a texture made under the current generation is deleted through the current renderer.
  if (g.open && g.renderer && data.texture && data.generation == g.renderer->Generation())
    g.renderer->DeleteTexture(data.texture);
  // The slot is emptied rather than erased, so every other handle keeps its index.
  g.fonts[size_t(font - 1)].reset();
  // Freeing the current font makes drawing fall back to the default font.
  if (g.font == font) g.font = 0;
}

void SetImageFont(Font font) { GfxService().font = font; }
Font GetImageFont() { return GfxService().font; }

int TextWidth(const std::string& text) { return MeasureText(*FindFont(GfxService().font), text); }
int TextHeight() { return FindFont(GfxService().font)->height; }

void DrawText(const std::string& text, float x, float y) {
  GraphicsServiceState& g = GfxService();
  // The call is counted even when nothing is drawn.
  ++g.stats.texts;
  FontData& font = *FindFont(g.font);
  unsigned texture = FontTexture(font);
  // With graphics closed, FontTexture gives 0 and drawing still goes on, so quads are counted and
  // notes are kept. Open with no texture, nothing is drawn.
  if (texture == 0 && g.open) return;
  float tw = float(font.atlas.width), th = float(font.atlas.height);
  DrawnText* note = nullptr;
  if (g.recordTexts) {
    // The pointer to the back of the list stays valid through the loop, since nothing else is
    // appended to drawnTexts before it ends.
    g.drawnTexts.push_back(DrawnText{text, g.flips, {}});
    note = &g.drawnTexts.back();
  }
  // The pen moves by each glyph's advance; for example, a pen of 640 puts the next glyph 10 pixels
  // right of x.
  long pen = 0;  // 1/64 pixels, as FreeType measures
  for (unsigned char ch : text) {
    const Glyph& glyph = font.glyphs[ch];
    // A glyph of zero width, such as a space, draws and notes nothing but still moves the pen.
    if (glyph.w > 0) {
      // Ascent minus the glyph's top places the glyph below the text's top edge; with ascent 12
      // and top 9, it starts 3 pixels down.
      float x0 = float(pen) / 64.f + float(glyph.left), y0 = float(font.ascent - glyph.top);
      float x1 = x0 + float(glyph.w), y1 = y0 + float(glyph.h);
      PushRect(texture, font.filtered ? Texels::kBlended : Texels::kBinary, x, y, x0, y0, x1, y1, glyph.x / tw, glyph.y / th,
               (glyph.x + glyph.w) / tw, (glyph.y + glyph.h) / th);
      if (note) note->glyphs.push_back(TransformedBox(x, y, x0, y0, x1, y1));
    }
    pen += glyph.advance;
  }
}

namespace gfx {

void NoteCover(float ox, float oy, float x0, float y0, float x1, float y1) {
  GraphicsServiceState& g = GfxService();
  // Only fully opaque drawing is noted. It must also be unturned: iy and jx are both 0, which
  // leaves only scaling.
  if (!g.recordTexts || g.alpha < 1 || g.iy != 0 || g.jx != 0) return;
  // Light and shade blends mix with what is below; the others replace it.
  if (g.blend == LightBlend || g.blend == ShadeBlend) return;
  // The empty text with cover set marks a rectangle that hid whatever text lay under it.
  g.drawnTexts.push_back(DrawnText{"", g.flips, {TransformedBox(ox, oy, x0, y0, x1, y1)}, true});
}

}  // namespace gfx

// Turning recording on or off both forget the notes kept so far.
void RecordDrawnTexts(bool on) {
  GraphicsServiceState& g = GfxService();
  g.recordTexts = on;
  g.drawnTexts.clear();
}

const std::vector<DrawnText>& DrawnTexts() { return GfxService().drawnTexts; }
