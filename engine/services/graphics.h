// Window, display modes and 2D drawing over OpenGL 1.x (or the headless
// renderer), images with collision masks, pixmaps and TrueType fonts.
// All drawing coordinates are virtual (SetVirtualResolution).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using Image = int;   // 0 = none
using Font = int;    // 0 = the built-in default font
using Pixmap = int;  // 0 = none

enum BlendMode { MaskBlend = 1, SolidBlend = 2, AlphaBlend = 3, LightBlend = 4, ShadeBlend = 5 };
enum ImageFlag { kImageMasked = 1, kImageFiltered = 2, kImageDynamic = 8 };
enum FontStyle { kFontSmooth = 4 };

struct GraphicsMode {
  int width = 0, height = 0, depth = 0, hertz = 0;
};

// --- display and modes ---
int CountGraphicsModes();
GraphicsMode GetGraphicsMode(int index);
// 1 if such a full-screen mode exists; 0 in an argument means any.
int GraphicsModeExists(int width, int height, int depth, int hertz);
// Replaces the display's mode list (tests); an empty list gives back the
// display's own (or, headless, the default list).
void SetFakeGraphicsModes(const std::vector<GraphicsMode>& modes);
// Without a display (headless) every mode can be had: the mode joins the list,
// so that a run without a display keeps the player's choice. False, and
// nothing changes, on a real display.
bool OfferVirtualMode(int width, int height);
// 0 OpenGL, 1 Direct3D 9, 2 Direct3D 7: all three map onto our one OpenGL renderer.
void SetGraphicsDriver(int kind);
int GetGraphicsDriver();
// Set before the window opens; kept for later windows.
void SetWindowTitle(const std::string& title);
// The window's icon from a PNG file, shown now and by every later window;
// false (and the icon unchanged) when the file is missing or not a PNG.
bool SetWindowIcon(const std::string& pngPath);
// depth 0: a window; 16/24/32: full screen at a real display mode of that
// size. Open graphics are not closed: the open window takes the new mode
// (its images stay valid). 1 on success; 0 when the display refuses the
// mode, leaving nothing open, or the open window a window of its old size.
int OpenGraphics(int width, int height, int depth, int hertz);
// Windows made so far: one per run, however often the mode changes.
long WindowsMade();
// Closes the window (restoring the desktop mode after full screen).
void CloseGraphics();
int GraphicsOpen();
// Window size in pixels (0 when closed).
int GraphicsWidth();
int GraphicsHeight();
// Maps a virtual width x height onto the whole window.
void SetVirtualResolution(float width, float height);
float VirtualWidth();
float VirtualHeight();
// Converts window pixels to virtual coordinates and back (used by the pointer).
void WindowToVirtual(float wx, float wy, float& vx, float& vy);
void VirtualToWindow(float vx, float vy, float& wx, float& wy);

// --- frames ---
// Clears the back buffer to black.
void Cls();
// Presents the back buffer and pumps input: 0 at once, -1 waits for the next
// refresh tick. Counts flips (scripts address events by flip number).
void Flip(int sync);
// Sends what is drawn so far to the driver without presenting it: a software
// rasteriser then draws the frame while the game waits for its beat.
void SubmitDrawing();
// Number of Flip calls made so far.
long FlipCount();
// On the virtual clock, lets every Flip take ms as presenting takes a real
// machine (tests of the pacing); 0 makes presenting free again.
void SetVirtualPresentCost(int ms);

// --- drawing state ---
void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetAlpha(float alpha);
float GetAlpha();
void SetBlend(int mode);
int GetBlend();
void SetRotation(float degrees);
float GetRotation();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetImageFont(Font font);
Font GetImageFont();

// --- primitives and text ---
// Filled rectangle, rotated and scaled about (x, y).
void DrawRect(float x, float y, float w, float h);
void DrawLine(float x1, float y1, float x2, float y2);
// (x, y) is the top-left of the text; scale, rotation, colour and alpha apply.
void DrawText(const std::string& text, float x, float y);
// Sum of glyph advances in the current font, rounded.
int TextWidth(const std::string& text);
int TextHeight();
// A TrueType font at a pixel size (1..256); style 4 = smooth. 0 when the file cannot be read.
Font LoadImageFont(const std::string& path, int size, int style);
// Loads a font from bytes already in memory (fuzzing, tests).
Font LoadImageFontFromMemory(const std::string& bytes, int size, int style);
void FreeFont(Font font);

// --- where texts went (layout tests) ---
struct InkBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct DrawnText {
  std::string text;
  long frame = 0;              // FlipCount() when it was drawn
  std::vector<InkBox> glyphs;  // each visible glyph's bounds in virtual coordinates
  bool cover = false;  // no text: an opaque rectangle (glyphs[0]) or Cls hid what lay under it
};
// While on, every DrawText is noted, and so is every opaque unturned DrawRect
// and every Cls as a cover; switching it either way forgets the notes.
void RecordDrawnTexts(bool on);
const std::vector<DrawnText>& DrawnTexts();

// --- images ---
// While on, images loaded afterwards get their handle at the centre of a frame.
void AutoMidHandle(bool on);
Image LoadImage(const std::string& path, int flags);
// count frames of cellWidth x cellHeight read left to right, top to bottom from frame first.
Image LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count,
                    int flags);
// The same from PNG bytes in memory.
Image LoadAnimImageFromMemory(const std::string& png, int cellWidth, int cellHeight, int first,
                              int count, int flags);
// A blank dynamic image.
Image CreateImage(int width, int height, int frames, int flags);
// A one-frame image of the pixmap's pixels (made in a program, not read from a file).
Image ImageFromPixmap(Pixmap pixmap, int flags);
// Copies the back buffer at virtual (x, y) into the frame.
void GrabImage(Image image, int x, int y, int frame);
// Draws the frame with its handle at (x, y) under the current colour, alpha,
// blend, rotation (about the handle) and scale.
void DrawImage(Image image, float x, float y, int frame);
// Draws the frame stretched over the rectangle, placed as DrawRect places one
// (the handle and the sprites' placement bias do not apply).
void DrawImageRect(Image image, float x, float y, float w, float h, int frame);
// Draws only the part of that stretched frame inside the rectangle (x0, y0) -
// (x1, y1), every pixel of it as DrawImageRect would have: a layer that is
// hidden in places can be drawn only where it shows. Upright and unscaled.
void DrawImageRectPart(Image image, float x, float y, float w, float h, int frame, float x0,
                       float y0, float x1, float y1);
// Where an upright, unscaled DrawImage(image, x, y, frame) lands; true when
// every texel of the frame is opaque, so that such a draw at alpha 1 without
// light or shade blending hides all that was under that rectangle.
bool OpaqueImageRect(Image image, float x, float y, int frame, float& x0, float& y0, float& x1,
                     float& y1);
void SetImageHandle(Image image, float x, float y);
void MidHandleImage(Image image);
int ImageWidth(Image image);
int ImageHeight(Image image);
int ImageFrames(Image image);
void FreeImage(Image image);

// --- pixmaps (CPU-side RGBA) ---
Pixmap LoadPixmap(const std::string& path);
Pixmap LoadPixmapFromMemory(const std::string& png);
Pixmap CreatePixmap(int width, int height);
int PixmapWidth(Pixmap pixmap);
int PixmapHeight(Pixmap pixmap);
// 0xAARRGGBB; 0 outside the pixmap.
uint32_t ReadPixel(Pixmap pixmap, int x, int y);
void WritePixel(Pixmap pixmap, int x, int y, uint32_t argb);
// Every pixel as 0xAARRGGBB, row by row (empty for no pixmap): one call for
// code that visits them all.
std::vector<uint32_t> PixmapPixels(Pixmap pixmap);
// Copy of a rectangle of the back buffer in window pixels (blank when headless).
Pixmap GrabPixmap(int x, int y, int width, int height);
// PNG at the given zlib level, written safely (temporary file, then rename).
// 1 on success, 0 on failure.
int SavePixmapPNG(Pixmap pixmap, const std::string& path, int compression = 9);
// Encodes to PNG bytes in memory; false on failure.
bool EncodePNG(Pixmap pixmap, int compression, std::string& out);
void FreePixmap(Pixmap pixmap);

// --- collision masks (built once per frame when an image loads) ---
// 1 when an opaque pixel of frame A placed by its handle at (xA, yA) overlaps
// one of frame B at (xB, yB). A 0 image overlaps nothing.
int MasksOverlap(Image a, int xA, int yA, int frameA, Image b, int xB, int yB, int frameB);
// The same with each image rotated (degrees) and scaled about its handle.
int MasksOverlapScaled(Image a, int xA, int yA, int frameA, float rotA, float sxA, float syA,
                       Image b, int xB, int yB, int frameB, float rotB, float sxB, float syB);

// --- counters (the headless backend counts instead of drawing) ---
struct RenderStats {
  long quads = 0;    // textured or plain quads submitted
  long batches = 0;  // draw calls sent to the GPU
  long lines = 0;
  long texts = 0;    // DrawText calls
};
const RenderStats& GetRenderStats();
void ResetRenderStats();
// Batched vertex arrays (default) or one draw and matrix per quad (benchmark).
void SetBatching(bool on);
