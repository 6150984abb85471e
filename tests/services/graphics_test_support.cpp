/*
 * Test helpers for the drawing service. MakePNG builds PNG bytes by writing a pixmap pixel by
 * pixel and encoding it at level 6. ProbeImage keeps one shared opaque one-pixel image, and
 * ResetGraphicsState puts every drawing setting back to plain.
 */
#include "tests/services/graphics_test_support.h"

std::string MakePNG(int w, int h, const std::function<uint32_t(int, int)>& argb) {
  Pixmap p = CreatePixmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) WritePixel(p, x, y, argb(x, y));
  std::string bytes;
  EncodePNG(p, 6, bytes);
  FreePixmap(p);
  return bytes;
}

Image ProbeImage() {
  static Image probe = 0;
  // Loads on first use, since ImageWidth(0) is 0, and again whenever the kept handle reads width
  // 0.
  if (ImageWidth(probe) == 0) {
    // Turns the setting off so the probe's handle is its top-left whatever the caller had set.
    AutoMidHandle(false);
    probe = LoadAnimImageFromMemory(MakePNG(1, 1, [](int, int) { return 0xFFFFFFFFu; }), 1, 1, 0, 1, 0);
  }
  return probe;
}

void ResetGraphicsState() {
  SetColor(255, 255, 255);
  SetAlpha(1);
  SetBlend(AlphaBlend);
  SetRotation(0);
  SetScale(1, 1);
  SetImageFont(0);
  AutoMidHandle(false);
  SetBatching(true);
}
