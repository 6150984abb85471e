// The renderer with no window: it keeps the size it was opened at and hands
// out texture ids, so the drawing service counts draws exactly as it would
// in a window while nothing is rasterised.
#include "engine/services/gfx/renderer.h"

namespace gfx {
namespace {

class HeadlessRenderer final : public Renderer {
 public:
  bool Open(const std::string&, int width, int height, int, int) override {
    width_ = width;
    height_ = height;
    return true;
  }
  void Close() override { width_ = height_ = 0; }
  void SetTitle(const std::string&) override {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // One context for ever: textures made once stay valid.
  long Generation() const override { return 1; }
  void SetProjection(float, float) override {}
  void Clear() override {}
  void Present(int) override {}
  void Submit() override {}
  unsigned CreateTexture(int, int, const uint8_t*, bool) override { return ++lastTexture_; }
  void UpdateTexture(unsigned, int, int, int, int, const uint8_t*) override {}
  void DeleteTexture(unsigned) override {}
  void Draw(Primitive, unsigned, int, const Vertex*, int) override {}
  void DrawPlain(unsigned, int, const Vertex*, int) override {}
  bool ReadPixels(int, int, int, int, uint8_t*) override { return false; }
  std::vector<GraphicsMode> DisplayModes() override { return {}; }

 private:
  int width_ = 0, height_ = 0;
  unsigned lastTexture_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> MakeHeadlessRenderer() { return std::make_unique<HeadlessRenderer>(); }

}  // namespace gfx
