// Display modes, the window, frames and the drawing state of the drawing
// service; images, drawing and fonts live in the other graphics_*.cpp files.
#include "engine/services/graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/services/clock.h"
#include "engine/services/gfx/state.h"
#include "engine/services/graphics_internal.h"
#include "engine/services/input.h"

namespace gfx {

// A function-local static made on the first call. Every service function shares this one state.
GraphicsServiceState& GfxService() {
  static GraphicsServiceState state;
  return state;
}

namespace {

// The mode list used while headless: every entry is 32-bit at 60 Hz.
const std::vector<GraphicsMode>& HeadlessModes() {
  static const std::vector<GraphicsMode> modes = {
      {640, 480, 32, 60},   {800, 600, 32, 60},   {1024, 768, 32, 60}, {1152, 864, 32, 60},
      {1280, 720, 32, 60},  {1280, 960, 32, 60},  {1280, 1024, 32, 60}, {1366, 768, 32, 60},
      {1600, 900, 32, 60},  {1920, 1080, 32, 60}};
  return modes;
}

Renderer& Backend() {
  GraphicsServiceState& g = GfxService();
  // Drawing before start-up (tests, tools) gets the headless renderer.
  if (!g.renderer) g.renderer = MakeHeadlessRenderer();
  return *g.renderer;
}

// The mode list is cached in g.modes and filled on the first query from the headless list or the
// renderer. Fake modes are never replaced. InitGraphicsService and ShutdownGraphicsService clear
// the cache so the next query refills it.
const std::vector<GraphicsMode>& Modes() {
  GraphicsServiceState& g = GfxService();
  if (!g.fakeModes && g.modes.empty())
    g.modes = g.headless ? HeadlessModes() : Backend().DisplayModes();
  return g.modes;
}

// Must run after every change to rotation or scale. For example, rotation 90 with scale (2, 1)
// gives s = 1 and c = 0, so ix = 0, iy = -1, jx = 2 and jy = 0.
void UpdateMatrix() {
  GraphicsServiceState& g = GfxService();
  float s, c;
  SinCosDegrees(g.rotation, s, c);
  g.ix = c * g.scaleX;
  g.iy = -s * g.scaleY;
  g.jx = s * g.scaleX;
  g.jy = c * g.scaleY;
}

}  // namespace

// Texture 0 with generation -1 leaves each image and font without a texture id, including the
// built-in font. ImageTexture and FontTexture then make one in the current context.
void ForgetTextures() {
  GraphicsServiceState& g = GfxService();
  for (auto& image : g.images)
    if (image) image->texture = 0, image->generation = -1;
  for (auto& font : g.fonts)
    if (font) font->texture = 0, font->generation = -1;
  g.defaultFont.texture = 0;
  g.defaultFont.generation = -1;
}

}  // namespace gfx

using namespace gfx;

bool InitGraphicsService(bool headless) {
  GraphicsServiceState& g = GfxService();
  // Shutting down first means a second init starts from a closed window and no renderer.
  ShutdownGraphicsService();
  g.headless = true;
  if (!g.fakeModes) g.modes.clear();
  bool ok = true;
  if (!headless) {
    g.renderer = MakeGLRenderer();
    if (g.renderer) g.headless = false;
    else ok = false;
  }
  // Also reached when GL was asked for but could not start. The service then runs headless and the
  // call returns false.
  if (g.headless) g.renderer = MakeHeadlessRenderer();
  return ok;
}

void ShutdownGraphicsService() {
  GraphicsServiceState& g = GfxService();
  if (!g.renderer) return;
  // The window is closed while the renderer still exists, and the renderer is dropped last.
  CloseGraphics();
  ForgetTextures();
  g.renderer.reset();  // the GL renderer stops SDL's video system as it goes
  g.headless = true;    // anything drawn after this is only counted
  if (!g.fakeModes) g.modes.clear();
}

bool GraphicsHeadless() { return GfxService().headless; }

int CountGraphicsModes() { return int(Modes().size()); }

GraphicsMode GetGraphicsMode(int index) {
  const auto& modes = Modes();
  if (index < 0 || index >= int(modes.size())) return {};
  return modes[size_t(index)];
}

// A zero in any field matches anything. For example, (800, 0, 0, 0) finds 800x600 in the headless
// list.
int GraphicsModeExists(int width, int height, int depth, int hertz) {
  for (const GraphicsMode& m : Modes())
    if ((width == 0 || m.width == width) && (height == 0 || m.height == height) &&
        (depth == 0 || m.depth == depth) && (hertz == 0 || m.hertz == hertz))
      return 1;
  return 0;
}

void SetFakeGraphicsModes(const std::vector<GraphicsMode>& modes) {
  GraphicsServiceState& g = GfxService();
  // An empty list turns fake modes off and leaves g.modes empty, so the next query refills it.
  g.fakeModes = !modes.empty();
  g.modes = modes;
}

bool OfferVirtualMode(int width, int height) {
  GraphicsServiceState& g = GfxService();
  // Works only headless and without fake modes. A mode that already matches is not added again,
  // but the call still returns true.
  if (!g.headless || g.fakeModes || width <= 0 || height <= 0) return false;
  if (!GraphicsModeExists(width, height, 32, 60)) g.modes.push_back({width, height, 32, 60});
  return true;
}

void SetGraphicsDriver(int kind) { GfxService().driver = std::clamp(kind, 0, 2); }
int GetGraphicsDriver() { return GfxService().driver; }

void SetWindowTitle(const std::string& title) {
  GraphicsServiceState& g = GfxService();
  g.title = title;
  if (g.open) Backend().SetTitle(title);
}

int OpenGraphics(int width, int height, int depth, int hertz) {
  GraphicsServiceState& g = GfxService();
  if (width <= 0 || height <= 0) return 0;
  Renderer& r = Backend();
  // The queued batch goes out before the window is opened or reshaped.
  FlushBatch();
  // A window once open stays for the whole run: some systems (Wayland with
  // window decorations) crash when a window is destroyed and another made.
  if (g.open) {
    const bool reshaped = r.Reshape(width, height, depth, hertz);
    // The sizes are read back even when the reshape fails, so g.width and g.height follow the
    // drawable.
    g.width = r.Width();
    g.height = r.Height();
    if (!reshaped) return 0;
  } else {
    if (!r.Open(g.title, width, height, depth, hertz)) return 0;
    if (!g.icon.px.empty()) r.SetIcon(g.icon);
    // Counts new windows only; a reshape of an open window does not add to it.
    ++g.windowsMade;
  }
  // g.open is set before SetVirtualResolution, so that call passes the projection on to the
  // backend.
  g.open = true;
  g.width = r.Width();
  g.height = r.Height();
  g.depth = depth;
  g.hertz = hertz;
  SetVirtualResolution(float(width), float(height));
  r.Clear();
  return 1;
}

void CloseGraphics() {
  GraphicsServiceState& g = GfxService();
  if (!g.open) return;
  // Queued vertices are dropped, not flushed, since the window is going away.
  g.batch.vertices.clear();
  Backend().Close();
  ForgetTextures();
  g.open = false;
  g.width = g.height = 0;
}

int GraphicsOpen() { return GfxService().open ? 1 : 0; }
long WindowsMade() { return GfxService().windowsMade; }
int GraphicsWidth() { return GfxService().width; }
int GraphicsHeight() { return GfxService().height; }

void SetVirtualResolution(float width, float height) {
  GraphicsServiceState& g = GfxService();
  // The !(x > 0) test rejects NaN as well as zero and negative sizes.
  if (!(width > 0) || !(height > 0)) return;
  FlushBatch();
  g.virtualWidth = width;
  g.virtualHeight = height;
  if (g.open) Backend().SetProjection(width, height);
}

float VirtualWidth() { return GfxService().virtualWidth; }
float VirtualHeight() { return GfxService().virtualHeight; }

void WindowToVirtual(float wx, float wy, float& vx, float& vy) {
  const GraphicsServiceState& g = GfxService();
  if (g.width <= 0 || g.height <= 0 || g.virtualWidth <= 0 || g.virtualHeight <= 0) {
    vx = wx, vy = wy;
    return;
  }
  // For example, a window 1280 wide with a virtual width of 640 maps window x 100 to virtual x 50.
  vx = wx * g.virtualWidth / float(g.width);
  vy = wy * g.virtualHeight / float(g.height);
}

void VirtualToWindow(float vx, float vy, float& wx, float& wy) {
  const GraphicsServiceState& g = GfxService();
  if (g.width <= 0 || g.height <= 0 || g.virtualWidth <= 0 || g.virtualHeight <= 0) {
    wx = vx, wy = vy;
    return;
  }
  wx = vx * float(g.width) / g.virtualWidth;
  wy = vy * float(g.height) / g.virtualHeight;
}

void Cls() {
  GraphicsServiceState& g = GfxService();
  FlushBatch();
  if (g.open) Backend().Clear();
  // Nothing drawn before a clear shows.
  if (g.recordTexts) g.drawnTexts.push_back(DrawnText{"", g.flips, {InkBox{-1e30f, -1e30f, 1e30f, 1e30f}}, true});
}

void Flip(int sync) {
  GraphicsServiceState& g = GfxService();
  FlushBatch();
  if (g.open) Backend().Present(sync);
  // When tests run on the virtual clock, each presentation advances it by presentCostMs.
  if (g.presentCostMs > 0 && UsingVirtualClock()) AdvanceVirtualClock(g.presentCostMs);
  // Counted even with no window open, and OnFlip receives the new count.
  ++g.flips;
  OnFlip(g.flips);
  PumpEvents();
}

void SubmitDrawing() {
  GraphicsServiceState& g = GfxService();
  FlushBatch();
  if (g.open) Backend().Submit();
}

long FlipCount() { return GfxService().flips; }

void SetVirtualPresentCost(int ms) { GfxService().presentCostMs = ms; }

void SetColor(int r, int g, int b) {
  GraphicsServiceState& s = GfxService();
  s.red = std::clamp(r, 0, 255);
  s.green = std::clamp(g, 0, 255);
  s.blue = std::clamp(b, 0, 255);
}

void GetColor(int& r, int& g, int& b) {
  const GraphicsServiceState& s = GfxService();
  r = s.red, g = s.green, b = s.blue;
}

// NaN becomes 0 and any other value is clamped, so 1.5 becomes 1.
void SetAlpha(float alpha) { GfxService().alpha = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.f, 1.f); }
float GetAlpha() { return GfxService().alpha; }

void SetBlend(int mode) {
  // An out-of-range mode is ignored and the current one kept.
  if (mode >= MaskBlend && mode <= ShadeBlend) GfxService().blend = mode;
}
int GetBlend() { return GfxService().blend; }

void SetRotation(float degrees) {
  GfxService().rotation = degrees;
  UpdateMatrix();
}
float GetRotation() { return GfxService().rotation; }

void SetScale(float sx, float sy) {
  GraphicsServiceState& g = GfxService();
  g.scaleX = sx;
  g.scaleY = sy;
  UpdateMatrix();
}

void GetScale(float& sx, float& sy) {
  sx = GfxService().scaleX;
  sy = GfxService().scaleY;
}

const RenderStats& GetRenderStats() { return GfxService().stats; }
void ResetRenderStats() { GfxService().stats = RenderStats(); }

void SetBatching(bool on) {
  // Quads queued under the old setting go out before the switch.
  FlushBatch();
  GfxService().batching = on;
}
