// Placeholder so the tree links until the real service lands; replaced by its owner.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "engine/services/graphics.h"

// With no modes listed, CountGraphicsModes reports 0, and GetGraphicsMode returns a
// value-initialised GraphicsMode for any index, including out-of-range ones.
int CountGraphicsModes() { return 0; }
GraphicsMode GetGraphicsMode(int index) { return {}; }
int GraphicsModeExists(int width, int height, int depth, int hertz) { return 0; }
void SetFakeGraphicsModes(const std::vector<GraphicsMode>& modes) {  }
void SetGraphicsDriver(int kind) {  }
int GetGraphicsDriver() { return 0; }
void SetWindowTitle(const std::string& title) {  }
// OpenGraphics returns 0 for any size, depth or rate and keeps no state. GraphicsOpen,
// GraphicsWidth and GraphicsHeight therefore stay 0, so MoveMouse never reaches VirtualToWindow.
int OpenGraphics(int width, int height, int depth, int hertz) { return 0; }
void CloseGraphics() {  }
int GraphicsOpen() { return 0; }
int GraphicsWidth() { return 0; }
int GraphicsHeight() { return 0; }
void SetVirtualResolution(float width, float height) {  }
float VirtualWidth() { return 0; }
float VirtualHeight() { return 0; }
// Both conversions leave their output references as the caller set them, so callers must
// initialise them first, as MoveMouse does with 0, 0.
void WindowToVirtual(float wx, float wy, float& vx, float& vy) {  }
void VirtualToWindow(float vx, float vy, float& wx, float& wy) {  }
void Cls() {  }
void Flip(int sync) {  }
long FlipCount() { return 0; }
void SetColor(int r, int g, int b) {  }
void GetColor(int& r, int& g, int& b) {  }
void SetAlpha(float alpha) {  }
float GetAlpha() { return 0; }
void SetBlend(int mode) {  }
int GetBlend() { return 0; }
void SetRotation(float degrees) {  }
float GetRotation() { return 0; }
void SetScale(float sx, float sy) {  }
void GetScale(float& sx, float& sy) {  }
void SetImageFont(Font font) {  }
Font GetImageFont() { return 0; }
void DrawRect(float x, float y, float w, float h) {  }
void DrawLine(float x1, float y1, float x2, float y2) {  }
void DrawText(const std::string& text, float x, float y) {  }
int TextWidth(const std::string& text) { return 0; }
int TextHeight() { return 0; }
// Every font, image and pixmap load or create below returns handle 0 for any path, bytes or size,
// and the width, height and frame queries then report 0.
Font LoadImageFont(const std::string& path, int size, int style) { return 0; }
Font LoadImageFontFromMemory(const std::string& bytes, int size, int style) { return 0; }
void FreeFont(Font font) {  }
void AutoMidHandle(bool on) {  }
Image LoadImage(const std::string& path, int flags) { return 0; }
Image LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags) { return 0; }
Image LoadAnimImageFromMemory(const std::string& png, int cellWidth, int cellHeight, int first, int count, int flags) { return 0; }
Image CreateImage(int width, int height, int frames, int flags) { return 0; }
void GrabImage(Image image, int x, int y, int frame) {  }
void DrawImage(Image image, float x, float y, int frame) {  }
void SetImageHandle(Image image, float x, float y) {  }
void MidHandleImage(Image image) {  }
int ImageWidth(Image image) { return 0; }
int ImageHeight(Image image) { return 0; }
int ImageFrames(Image image) { return 0; }
void FreeImage(Image image) {  }
Pixmap LoadPixmap(const std::string& path) { return 0; }
Pixmap LoadPixmapFromMemory(const std::string& png) { return 0; }
Pixmap CreatePixmap(int width, int height) { return 0; }
int PixmapWidth(Pixmap pixmap) { return 0; }
int PixmapHeight(Pixmap pixmap) { return 0; }
// ReadPixel returns 0 for any pixmap and position, in range or not, since nothing is read.
uint32_t ReadPixel(Pixmap pixmap, int x, int y) { return 0; }
void WritePixel(Pixmap pixmap, int x, int y, uint32_t argb) {  }
Pixmap GrabPixmap(int x, int y, int width, int height) { return 0; }
int SavePixmapPNG(Pixmap pixmap, const std::string& path, int compression) { return 0; }
// EncodePNG reports failure and leaves out exactly as it was passed in.
bool EncodePNG(Pixmap pixmap, int compression, std::string& out) { return false; }
void FreePixmap(Pixmap pixmap) {  }
// Both collision tests report no overlap whatever the positions, frames, rotations or scales.
int MasksOverlap(Image a, int xA, int yA, int frameA, Image b, int xB, int yB, int frameB) { return 0; }
int MasksOverlapScaled(Image a, int xA, int yA, int frameA, float rotA, float sxA, float syA, Image b, int xB, int yB, int frameB, float rotB, float sxB, float syB) { return 0; }
// The function-local static is value-initialised on first use, so the returned reference stays
// valid for the whole run. ResetRenderStats leaves it untouched, so the counts keep their
// defaults.
const RenderStats& GetRenderStats() { static RenderStats s; return s; }
void ResetRenderStats() {  }
void SetBatching(bool on) {  }
#include "engine/services/graphics_internal.h"
void InitGraphicsService(bool headless) {}
// Shutdown keeps no state, so repeated calls change nothing.
void ShutdownGraphicsService() {}
