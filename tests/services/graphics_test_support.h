// Small fixtures for the drawing service's tests: PNGs built in memory and a
// one-pixel probe image for asking masks where their opaque pixels are.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/services/graphics.h"

// PNG bytes of a w x h image whose pixel (x, y) is argb(x, y) as 0xAARRGGBB.
std::string MakePNG(int w, int h, const std::function<uint32_t(int, int)>& argb);
// An image of one opaque pixel with its handle at its top-left.
Image ProbeImage();
// Puts the drawing state back to plain: white, opaque, AlphaBlend, no turn, scale 1.
void ResetGraphicsState();
