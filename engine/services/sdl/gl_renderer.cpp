// The real renderer: an SDL window with an OpenGL context (1.x compatibility
// on the desktop, ES 2 in a browser), textures and read-back of the back
// buffer; gl_draw.h draws the batches.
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
#include "engine/services/sdl/gl_draw.h"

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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glClearColor(0, 0, 0, 1);
    gldraw::Begin();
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

  void SetProjection(float width, float height) override { gldraw::Project(width, height); }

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
    gldraw::Rebind();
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
    gldraw::Rebind();
  }

  void DeleteTexture(unsigned texture) override {
    GLuint id = texture;
    gldraw::Forget(texture);
    glDeleteTextures(1, &id);
  }

  void Draw(Primitive primitive, unsigned texture, int blend, const Vertex* v, int count) override {
    gldraw::Batch(primitive, texture, blend, v, count);
  }

  // The classic way, kept to measure the batches against.
  void DrawPlain(unsigned texture, int blend, const Vertex* v, int quads) override {
    gldraw::EachPlaced(texture, blend, v, quads);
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
};

// However the program ends (exit from anywhere, a return from main), the
// desktop gets its own display mode back.
void RestoreDesktopAtExit() {
  if (gLive) gLive->Close();
}

}  // namespace

namespace gldraw {

const uint16_t* QuadIndices() {
  static const std::vector<uint16_t> indices = [] {
    std::vector<uint16_t> list;
    for (int q = 0; q < kQuadsPerDraw; ++q)
      for (int corner : {0, 1, 2, 0, 2, 3}) list.push_back(uint16_t(q * 4 + corner));
    return list;
  }();
  return indices.data();
}

void PlaceUnitSquare(const Vertex* c, float out[16]) {
  // Columns: the sprite's x edge, its y edge, no depth, its first corner.
  const float placed[16] = {c[1].x - c[0].x, c[1].y - c[0].y, 0, 0,
                            c[3].x - c[0].x, c[3].y - c[0].y, 0, 0,
                            0,               0,               1, 0,
                            c[0].x,          c[0].y,          0, 1};
  std::copy(placed, placed + 16, out);
}

}  // namespace gldraw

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
