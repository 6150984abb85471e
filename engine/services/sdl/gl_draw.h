// How the GL window draws its batches. Two ways are built from the same
// calls: fixed-function GL (the desktop, and the browser through emscripten's
// emulation of it) and GLES2 shaders on the browser's WebGL directly. The
// window, textures and read-back are shared by both (gl_renderer.cpp).
#pragma once
#include <cstdint>

#include "engine/services/gfx/renderer.h"

namespace gfx::gldraw {

// The most quads one draw takes: 16-bit indices reach 65536 corners.
constexpr int kQuadsPerDraw = 16384;
// Two triangles per quad (corners 0 1 2 and 0 2 3) for kQuadsPerDraw quads.
const uint16_t* QuadIndices();

// A new context starts drawing: its state, programs and buffers.
void Begin();
// Virtual width x height onto the whole drawable.
void Project(float width, float height);
// Texture calls bound another texture: the drawing's own is bound again.
void Rebind();
// The texture is about to be deleted; nothing is drawn from it any more.
void Forget(unsigned texture);
// count quads or lines in as few draws as can take them; texture 0 = plain colour.
void Batch(Primitive primitive, unsigned texture, int blend, const Vertex* vertices, int count);
// Each quad drawn on its own, placed by its own matrix (the unbatched path).
void EachPlaced(unsigned texture, int blend, const Vertex* vertices, int quads);
// The matrix that places a unit square on the quad's corners 0, 1 and 3 (columns).
void PlaceUnitSquare(const Vertex* corners, float out[16]);

}  // namespace gfx::gldraw
