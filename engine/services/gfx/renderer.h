// The seam between the drawing service and its two backends: the OpenGL
// renderer in a real window, and the headless one that only keeps sizes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/graphics.h"

namespace gfx {

// One corner of a quad or end of a line, in virtual coordinates.
struct Vertex {
  float x, y;
  float u, v;
  uint8_t r, g, b, a;
};

enum class Primitive { Quads, Lines };

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Opens a window (depth 0) or a full-screen mode; false when that fails.
  virtual bool Open(const std::string& title, int width, int height, int depth, int hertz) = 0;
  // Closes it, giving the desktop its own mode back. Safe when closed.
  virtual void Close() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Drawable size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Changes whenever a new drawing context starts: textures of older ones are gone.
  virtual long Generation() const = 0;
  // Virtual width x height onto the whole window.
  virtual void SetProjection(float width, float height) = 0;
  virtual void Clear() = 0;
  // sync 0 presents at once; -1 waits for the next refresh tick first.
  virtual void Present(int sync) = 0;
  // Hands the driver everything drawn so far, so it draws while we wait.
  virtual void Submit() = 0;
  // Texture from top-down RGBA rows; 0 when none could be made.
  virtual unsigned CreateTexture(int width, int height, const uint8_t* rgba, bool filtered) = 0;
  virtual void UpdateTexture(unsigned texture, int x, int y, int width, int height,
                             const uint8_t* rgba) = 0;
  virtual void DeleteTexture(unsigned texture) = 0;
  // count quads (4 vertices each) or lines (2 each) in one draw call; texture 0 = plain colour.
  virtual void Draw(Primitive primitive, unsigned texture, int blend, const Vertex* vertices,
                    int count) = 0;
  // The same quads one draw each, placed by a matrix per quad (the unbatched path).
  virtual void DrawPlain(unsigned texture, int blend, const Vertex* vertices, int quads) = 0;
  // Top-down RGBA of a rectangle of the back buffer in window pixels (inside the window).
  virtual bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) = 0;
  // The display's full-screen modes.
  virtual std::vector<GraphicsMode> DisplayModes() = 0;
};

std::unique_ptr<Renderer> MakeHeadlessRenderer();
// Null when no video system can be started (no display).
std::unique_ptr<Renderer> MakeGLRenderer();

}  // namespace gfx
