// Batches drawn with fixed-function GL from client-side vertex arrays: the
// desktop's compatibility context, and emscripten's emulation of it.
#include <SDL_opengl.h>

#include <algorithm>

#include "engine/services/sdl/gl_draw.h"

namespace gfx::gldraw {
namespace {

struct FixedDrawState {
  unsigned texture = 0;  // bound and enabled; 0 = texturing off
  int blend = -1;
  bool replace = false;  // texels taken as they are, not modulated by the colour
};
FixedDrawState& State() {
  static FixedDrawState state;
  return state;
}

void SetPointers(const Vertex* v) {
  glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v->x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &v->r);
}

void UseTexture(unsigned texture) {
  FixedDrawState& s = State();
  if (texture == s.texture) return;
  if (texture == 0) {
    glDisable(GL_TEXTURE_2D);
  } else {
    if (s.texture == 0) glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  s.texture = texture;
}

void UseBlend(int blend) {
  FixedDrawState& s = State();
  if (blend == s.blend) return;
  s.blend = blend;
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

// Texels modulated by opaque white are the texels themselves: the rasteriser
// then skips the colour's interpolation and multiply (a tenth of a textured
// quad's cost in a software rasteriser) for the very same pixels.
void UseTexelsAsTheyAre(const Vertex* v, int count) {
  bool white = true;
  for (int i = 0; i < count && white; ++i)
    white = (v[i].r & v[i].g & v[i].b & v[i].a) == 255;
  FixedDrawState& s = State();
  if (white == s.replace) return;
  s.replace = white;
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, white ? GL_REPLACE : GL_MODULATE);
}

}  // namespace

void Begin() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_DITHER);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glDisable(GL_TEXTURE_2D);
  State() = FixedDrawState{};
}

void Project(float width, float height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void Rebind() { glBindTexture(GL_TEXTURE_2D, State().texture); }

void Forget(unsigned texture) {
  if (State().texture == texture) UseTexture(0);
}

void Batch(Primitive primitive, unsigned texture, int blend, const Vertex* v, int count) {
  UseTexture(texture);
  UseBlend(blend);
  if (texture != 0 && primitive == Primitive::Quads) UseTexelsAsTheyAre(v, count * 4);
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

// Every sprite is a unit square placed by its own modelview matrix and
// drawn on its own, the classic way.
void EachPlaced(unsigned texture, int blend, const Vertex* v, int quads) {
  UseTexture(texture);
  UseBlend(blend);
  if (texture != 0) UseTexelsAsTheyAre(v, quads * 4);
  static const float kUnit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int q = 0; q < quads; ++q) {
    const Vertex* c = v + q * 4;
    GLfloat placed[16];
    PlaceUnitSquare(c, placed);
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

}  // namespace gfx::gldraw
