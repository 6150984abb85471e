// The real renderer: an SDL window with an OpenGL 1.x compatibility context,
// an orthographic projection of the virtual resolution, textured quads from
// client-side vertex arrays, and read-back of the back buffer.
#include <SDL.h>
#include <SDL_opengl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/services/gfx/renderer.h"
#include "engine/services/graphics_internal.h"
#include "engine/services/host.h"

namespace gfx {
namespace {

class GLRenderer;
// The renderer with an open window, reachable from the exit handler.
GLRenderer* gLive = nullptr;
SDL_Window* gWindow = nullptr;
bool gExitHandlerSet = false;
long gLastGeneration = 100;

void RestoreDesktopAtExit();

class GLRenderer final : public Renderer {
 public:
  ~GLRenderer() override {
    Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const std::string& title, int width, int height, int depth, int hertz) override {
    Close();
    SDL_DisplayMode mode{};
    const bool fullscreen = depth != 0;
    // A full screen the display will not give is a failure, not a window: the
    // caller falls back to a window itself and tells the player.
    if (fullscreen && !FindMode(width, height, depth, hertz, mode)) return false;
#ifdef __EMSCRIPTEN__
    // WebGL 1 is an ES 2 context; the fixed-function calls are emulated over it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No depth, stencil or destination alpha: 2D needs none, and a software
    // rasteriser pays for every buffer it keeps.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_OPENGL);
    if (!window_) return false;
    gWindow = window_;
    gLive = this;
    if (fullscreen) {
      if (SDL_SetWindowDisplayMode(window_, &mode) != 0 ||
          SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
        Close();
        return false;
      }
      fullscreen_ = true;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      Close();
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(0);
    generation_ = ++gLastGeneration;
    hertz_ = hertz > 0 ? hertz : 60;
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glClearColor(0, 0, 0, 1);
    texture_ = 0;
    glDisable(GL_TEXTURE_2D);
    blend_ = -1;
    SetProjection(float(width), float(height));
    return true;
  }

  bool Reshape(int width, int height, int depth, int hertz) override {
    if (!window_) return false;
    SDL_DisplayMode mode{};
    const bool fullscreen = depth != 0;
    bool ok = !fullscreen || FindMode(width, height, depth, hertz, mode);
    if (ok && fullscreen) {
      ok = SDL_SetWindowDisplayMode(window_, &mode) == 0 &&
           SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
      fullscreen_ = ok;
    }
    if (!ok || !fullscreen) {
      if (fullscreen_ || !ok) SDL_SetWindowFullscreen(window_, 0);
      fullscreen_ = false;
      // A refused full screen leaves the window at the size it had.
      if (ok) {
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      }
    }
    if (ok) hertz_ = hertz > 0 ? hertz : 60;
    // The driver takes a window's new size for its buffers at a swap: one
    // blank swap now, so the next frame is drawn at the new size.
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window_);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    glViewport(0, 0, width_, height_);
    return ok;
  }

  void Close() override {
    if (context_) {
      SDL_GL_DeleteContext(context_);
      context_ = nullptr;
    }
    if (window_) {
      // Leaving full screen first hands the desktop its own mode back.
      if (fullscreen_) SDL_SetWindowFullscreen(window_, 0);
      SDL_DestroyWindow(window_);
      if (gWindow == window_) gWindow = nullptr;
      window_ = nullptr;
    }
    if (gLive == this) gLive = nullptr;
    fullscreen_ = false;
    width_ = height_ = 0;
  }

  void SetTitle(const std::string& title) override {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
  }

  void SetIcon(const RgbaImage& image) override {
    if (!window_) return;
    // SDL copies the pixels, so the surface only borrows ours for the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.px.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  long Generation() const override { return generation_; }

  void SetProjection(float width, float height) override {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  void Clear() override { glClear(GL_COLOR_BUFFER_BIT); }

  void Present(int sync) override {
#ifdef __EMSCRIPTEN__
    (void)sync;  // a tab shows frames on its own beat: the page's turn is the tick
#else
    if (sync < 0) WaitForTick();
#endif
    SDL_GL_SwapWindow(window_);
    HostFrameShown();
  }

  void Submit() override { glFlush(); }

  unsigned CreateTexture(int width, int height, const uint8_t* rgba, bool filtered) override {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, kTextureFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    bool made = glGetError() == GL_NO_ERROR;
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (!made) {
      glDeleteTextures(1, &id);  // too large for the driver: draws of it are skipped
      return 0;
    }
    return id;
  }

  void UpdateTexture(unsigned texture, int x, int y, int width, int height,
                     const uint8_t* rgba) override {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, texture_);
  }

  void DeleteTexture(unsigned texture) override {
    GLuint id = texture;
    if (texture_ == texture) UseTexture(0);
    glDeleteTextures(1, &id);
  }

  void Draw(Primitive primitive, unsigned texture, int blend, const Vertex* v, int count) override {
    UseTexture(texture);
    UseBlend(blend);
    if (primitive == Primitive::Lines) {
      SetPointers(v);
      glDrawArrays(GL_LINES, 0, count * 2);
    }
    // Quads go as indexed triangles: Mesa rebuilds GL_QUADS from client arrays
    // into triangles on every call, which for small sprites costs more than
    // drawing them.
    for (int first = 0; primitive == Primitive::Quads && first < count; first += kQuadsPerDraw) {
      int quads = std::min(kQuadsPerDraw, count - first);
      SetPointers(v + first * 4);
      glDrawRangeElements(GL_TRIANGLES, 0, GLuint(quads * 4 - 1), quads * 6, GL_UNSIGNED_SHORT,
                          QuadIndices());
    }
  }

  // The classic way, kept to measure the batches against: every sprite is a
  // unit square placed by its own modelview matrix and drawn on its own.
  void DrawPlain(unsigned texture, int blend, const Vertex* v, int quads) override {
    UseTexture(texture);
    UseBlend(blend);
    static const float kUnit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int q = 0; q < quads; ++q) {
      const Vertex* c = v + q * 4;
      // Columns: the sprite's x edge, its y edge, no depth, its first corner.
      const GLfloat placed[16] = {c[1].x - c[0].x, c[1].y - c[0].y, 0, 0,
                                  c[3].x - c[0].x, c[3].y - c[0].y, 0, 0,
                                  0,               0,               1, 0,
                                  c[0].x,          c[0].y,          0, 1};
      glPushMatrix();
      glMultMatrixf(placed);
      glBegin(GL_QUADS);
      for (int i = 0; i < 4; ++i) {
        glColor4ub(c[i].r, c[i].g, c[i].b, c[i].a);
        glTexCoord2f(c[i].u, c[i].v);
        glVertex2f(kUnit[i][0], kUnit[i][1]);
      }
      glEnd();
      glPopMatrix();
    }
  }

  bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) override {
    if (!context_) return false;
    std::vector<uint8_t> upward(size_t(width) * size_t(height) * 4);
#ifndef __EMSCRIPTEN__
    glReadBuffer(GL_BACK);  // WebGL reads the drawing buffer only
#endif
    // GL counts rows from the bottom; callers want them from the top.
    glReadPixels(x, height_ - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upward.data());
    size_t row = size_t(width) * 4;
    for (int r = 0; r < height; ++r)
      std::copy(upward.data() + size_t(height - 1 - r) * row,
                upward.data() + size_t(height - r) * row, rgba + size_t(r) * row);
    return glGetError() == GL_NO_ERROR;
  }

  std::vector<GraphicsMode> DisplayModes() override {
    std::vector<GraphicsMode> modes;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
      GraphicsMode mode{m.w, m.h, int(SDL_BYTESPERPIXEL(m.format)) * 8,
                        m.refresh_rate > 0 ? m.refresh_rate : 60};
      bool seen = false;
      for (const GraphicsMode& o : modes)
        seen = seen || (o.width == mode.width && o.height == mode.height &&
                        o.depth == mode.depth && o.hertz == mode.hertz);
      if (!seen) modes.push_back(mode);
    }
    return modes;
  }

  SDL_Window* Window() const { return window_; }

 private:
  // The display mode for a full-screen request: same size, and the asked
  // depth and rate where the display has them.
  static bool FindMode(int width, int height, int depth, int hertz, SDL_DisplayMode& out) {
    int best = -1;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w != width || m.h != height) continue;
      int score = (int(SDL_BYTESPERPIXEL(m.format)) * 8 == depth ? 2 : 0) +
                  (hertz == 0 || m.refresh_rate == hertz ? 1 : 0);
      if (score > best) {
        best = score;
        out = m;
      }
    }
    return best >= 0;
  }

#ifdef __EMSCRIPTEN__
  static constexpr GLint kTextureFormat = GL_RGBA;  // WebGL 1 takes no sized formats
#else
  static constexpr GLint kTextureFormat = GL_RGBA8;
#endif
  static constexpr int kQuadsPerDraw = 16384;  // the most 16-bit indices can reach

  // Two triangles per quad, corners 0 1 2 and 0 2 3.
  static const GLushort* QuadIndices() {
    static const std::vector<GLushort> indices = [] {
      std::vector<GLushort> list;
      for (int q = 0; q < kQuadsPerDraw; ++q)
        for (int corner : {0, 1, 2, 0, 2, 3}) list.push_back(GLushort(q * 4 + corner));
      return list;
    }();
    return indices.data();
  }

  static void SetPointers(const Vertex* v) {
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &v->r);
  }

  void UseTexture(unsigned texture) {
    if (texture == texture_) return;
    if (texture == 0) {
      glDisable(GL_TEXTURE_2D);
    } else {
      if (texture_ == 0) glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, texture);
    }
    texture_ = texture;
  }

  void UseBlend(int blend) {
    if (blend == blend_) return;
    blend_ = blend;
    switch (blend) {
      case MaskBlend:  // no blending; only pixels with alpha above one half are drawn
        glDisable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
        break;
      case SolidBlend:
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        break;
      case LightBlend:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDisable(GL_ALPHA_TEST);
        break;
      case ShadeBlend:
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        glDisable(GL_ALPHA_TEST);
        break;
      default:  // AlphaBlend
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_ALPHA_TEST);
        break;
    }
  }

  // Sleeps to the next boundary of the refresh period: under a window system
  // that ignores the swap interval this still paces one frame per tick.
  void WaitForTick() {
    using namespace std::chrono;
    auto period = duration_cast<steady_clock::duration>(duration<double>(1.0 / hertz_));
    auto now = steady_clock::now().time_since_epoch();
    auto next = (now / period + 1) * period;
    std::this_thread::sleep_until(steady_clock::time_point(next));
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool fullscreen_ = false;
  int width_ = 0, height_ = 0, hertz_ = 60;
  long generation_ = 0;
  unsigned texture_ = 0;
  int blend_ = -1;
};

// However the program ends (exit from anywhere, a return from main), the
// desktop gets its own display mode back.
void RestoreDesktopAtExit() {
  if (gLive) gLive->Close();
}

}  // namespace

std::unique_ptr<Renderer> MakeGLRenderer() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // A software rasteriser copies each frame's vertex arrays into buffers of
  // a few megabytes that it frees again; left to its defaults the C library
  // hands those back to the system every frame and pays page faults to get
  // them again. Keeping them costs the process a few megabytes.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  if (!gExitHandlerSet) {
    std::atexit(RestoreDesktopAtExit);
    gExitHandlerSet = true;
  }
  return std::make_unique<GLRenderer>();
}

}  // namespace gfx

void NameDesktopApp(const std::string& appId, const std::string& appName) {
  // SDL 2 takes the class from the environment (not its hints) when its
  // video system starts; overwrite 0 leaves the player's own choice.
  if (!appId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
  }
  if (!appName.empty()) SDL_SetHint(SDL_HINT_APP_NAME, appName.c_str());
}

SDL_Window* GraphicsWindow() { return gfx::gWindow; }
uint32_t GraphicsWindowId() { return gfx::gWindow ? SDL_GetWindowID(gfx::gWindow) : 0; }
