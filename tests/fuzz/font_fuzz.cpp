// Font loading on any bytes, then measuring and drawing text with whatever
// loaded, on the headless renderer (which rasterises glyphs like the real one).
#include "engine/services/graphics.h"
#include "tests/fuzz/fuzz_target.h"

int FuzzFont(const uint8_t* data, size_t size) {
  EnsureFuzzPlatform();
  if (size < 2) return 0;
  // The first byte chooses the pixel size (including silly ones) and the
  // style. Mostly small sizes: every glyph is rendered and packed at each load,
  // so the cost grows with the square of the size while our code behaves the
  // same at any size; one byte in thirty-two asks for a large one.
  const bool large = (data[0] & 0xBC) == 0xBC;
  const int pixelSize = large ? 16 + (data[0] & 3) * 15 : data[0] & 0x0F;
  const int style = data[0] & 0x40 ? kFontSmooth : 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Font font = LoadImageFontFromMemory(bytes, pixelSize, style);
  if (font == 0) return 0;
  const Font before = GetImageFont();
  SetImageFont(font);
  static const std::string every = [] {
    std::string all;
    for (int c = 1; c < 256; ++c) all += char(c);
    return all;
  }();
  FUZZ_CHECK(TextWidth("") == 0, "empty text has a width");
  for (const std::string& text : {std::string("Space Zanku 0123"), every, std::string("\xFF\xFE\t\n")}) {
    const int width = TextWidth(text);
    FUZZ_CHECK(width >= 0 && width < 1 << 24, "text width out of range: " + std::to_string(width));
    DrawText(text, 10, 20);
  }
  FUZZ_CHECK(TextHeight() >= 0, "negative text height");
  SetScale(3, 0.5f);
  SetRotation(33);
  DrawText(every, -5, 700);
  SetScale(1, 1);
  SetRotation(0);
  SetImageFont(before);
  FreeFont(font);
  return 0;
}

ZANKU_FUZZ_TARGET("font", FuzzFont)
