// Batches drawn on the browser's WebGL directly: one small shader program
// does what the fixed-function calls asked for (colour times texel, the
// alpha test of masks), and each batch streams through one vertex buffer.
#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "engine/services/log.h"
#include "engine/services/sdl/gl_draw.h"

namespace gfx::gldraw {
namespace {

// Every vertex goes through projection and then place. Place stays the identity except while
// EachPlaced draws, so Batch vertices are already in screen units. Begin binds the attributes to
// locations 0, 1 and 2.
const char* const kVertexShader = R"(
attribute vec2 pos;
attribute vec2 uv;
attribute vec4 colour;
uniform mat4 projection;
uniform mat4 place;
varying vec2 texel;
varying vec4 tint;
void main() {
  texel = uv;
  tint = colour;
  gl_Position = projection * place * vec4(pos, 0.0, 1.0);
})";

// With textured at 0, the mix gives vec4(1.0), so the tint alone shows; at 1 the tint multiplies
// the texel. With alphaRef at -1 nothing is discarded, since alpha is never negative; at 0.5 any
// fragment with alpha 0.5 or less is dropped.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D image;
uniform float textured;
uniform float alphaRef;
varying vec2 texel;
varying vec4 tint;
void main() {
  vec4 c = tint * mix(vec4(1.0), texture2D(image, texel), textured);
  if (c.a <= alphaRef) discard;
  gl_FragColor = c;
})";

constexpr GLfloat kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Caches what GL currently has, so UseTexture and UseBlend skip calls that would change nothing.
struct ShaderDrawState {
  GLuint program = 0, vertices = 0, indices = 0;
  GLint projection = -1, place = -1, textured = -1, alphaRef = -1;
  unsigned texture = 0;  // 0 = plain colour
  // -1 matches no blend mode, so the first UseBlend after Begin always sets GL up.
  int blend = -1;
};
ShaderDrawState& State() {
  static ShaderDrawState state;
  return state;
}

// A failed compile is logged, but the shader is still attached and the link goes ahead.
GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[512] = {};
    // Passing one less than the buffer size keeps the last byte zero, so the log always ends in a
    // terminator.
    glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
    WriteLog(std::string("\tShader failed: ") + text);
  }
  return shader;
}

// Texture 0 issues no bind. The textured uniform changes only when switching between plain colour
// and a texture: going from 5 to 7 rebinds but leaves textured at 1.
void UseTexture(unsigned texture) {
  ShaderDrawState& s = State();
  if (texture == s.texture) return;
  if (texture != 0) glBindTexture(GL_TEXTURE_2D, texture);
  if ((texture == 0) != (s.texture == 0)) glUniform1f(s.textured, texture != 0 ? 1.0f : 0.0f);
  s.texture = texture;
}

void UseBlend(int blend) {
  ShaderDrawState& s = State();
  if (blend == s.blend) return;
  s.blend = blend;
  // Masks draw without blending, only pixels with alpha above one half.
  glUniform1f(s.alphaRef, blend == MaskBlend ? 0.5f : -1.0f);
  switch (blend) {
    case MaskBlend:
    case SolidBlend:
      glDisable(GL_BLEND);
      break;
    // Adds the source colour, weighted by its alpha, to what is already drawn.
    case LightBlend:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case ShadeBlend:
      glEnable(GL_BLEND);
      // Multiplies what is already drawn by the source colour, so white leaves it unchanged.
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      break;
    default:  // AlphaBlend
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
}

// The vertices go to the buffer the attributes read.
void Upload(const Vertex* v, int count) {
  // The buffer is specified again on each call. GL_ARRAY_BUFFER is still the vertex buffer bound
  // in Begin, which the attribute pointers read.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Vertex)), v, GL_STREAM_DRAW);
}

}  // namespace

void Begin() {
  // Every context starts without the program and buffers of an older one.
  ShaderDrawState& s = State();
  // Clearing the caches makes the next UseTexture and UseBlend call GL instead of trusting values
  // from the old context.
  s = ShaderDrawState{};
  s.program = glCreateProgram();
  glAttachShader(s.program, Compile(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(s.program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
  // These bindings take effect only because they come before glLinkProgram.
  glBindAttribLocation(s.program, 0, "pos");
  glBindAttribLocation(s.program, 1, "uv");
  glBindAttribLocation(s.program, 2, "colour");
  glLinkProgram(s.program);
  glUseProgram(s.program);
  s.projection = glGetUniformLocation(s.program, "projection");
  s.place = glGetUniformLocation(s.program, "place");
  s.textured = glGetUniformLocation(s.program, "textured");
  s.alphaRef = glGetUniformLocation(s.program, "alphaRef");
  glUniform1i(glGetUniformLocation(s.program, "image"), 0);
  glUniformMatrix4fv(s.place, 1, GL_FALSE, kIdentity);
  glUniform1f(s.textured, 0.0f);
  glUniform1f(s.alphaRef, -1.0f);

  glGenBuffers(1, &s.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, s.vertices);
  // Each attribute pointer records the buffer bound at that moment, so the vertices buffer must be
  // bound first.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  // The colour bytes are normalised, so 255 reads as 1.0 in the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, r)));
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glGenBuffers(1, &s.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices);
  // The indices for kQuadsPerDraw quads, six per quad, are uploaded once. Each draw uses them from
  // offset 0, which is why Batch uploads every chunk's vertices from the start of the buffer.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(kQuadsPerDraw * 6 * sizeof(uint16_t)),
               QuadIndices(), GL_STATIC_DRAW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DITHER);
}

void Project(float width, float height) {
  // The orthographic projection of glOrtho(0, width, height, 0, -1, 1).
  const GLfloat projection[16] = {2 / width, 0, 0, 0, 0, -2 / height, 0, 0,
                                  0,         0, -1, 0, -1, 1,          0, 1};
  glUniformMatrix4fv(State().projection, 1, GL_FALSE, projection);
}

void Rebind() { glBindTexture(GL_TEXTURE_2D, State().texture); }

// Dropping to plain colour means a later UseTexture with the same number binds it again instead of
// being skipped.
void Forget(unsigned texture) {
  if (State().texture == texture) UseTexture(0);
}

void Batch(Primitive primitive, unsigned texture, int blend, const Vertex* v, int count) {
  UseTexture(texture);
  UseBlend(blend);
  if (primitive == Primitive::Lines) {
    // Here count is the number of lines, each taking two vertices.
    Upload(v, count * 2);
    glDrawArrays(GL_LINES, 0, count * 2);
  }
  // Quads are drawn in chunks of at most kQuadsPerDraw, the size of the index buffer. For example,
  // 2·kQuadsPerDraw + 5 quads draw as kQuadsPerDraw, kQuadsPerDraw and 5.
  for (int first = 0; primitive == Primitive::Quads && first < count; first += kQuadsPerDraw) {
    int quads = std::min(kQuadsPerDraw, count - first);
    Upload(v + first * 4, quads * 4);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
  }
}

void EachPlaced(unsigned texture, int blend, const Vertex* v, int quads) {
  UseTexture(texture);
  UseBlend(blend);
  ShaderDrawState& s = State();
  for (int q = 0; q < quads; ++q) {
    // Each quad keeps its own uv and colour but becomes a unit square, with its position and shape
    // moved into the place matrix.
    Vertex unit[4];
    std::copy(v + q * 4, v + q * 4 + 4, unit);
    unit[0].x = 0, unit[0].y = 0, unit[1].x = 1, unit[1].y = 0;
    unit[2].x = 1, unit[2].y = 1, unit[3].x = 0, unit[3].y = 1;
    GLfloat placed[16];
    PlaceUnitSquare(v + q * 4, placed);
    glUniformMatrix4fv(s.place, 1, GL_FALSE, placed);
    Upload(unit, 4);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
  }
  // Restoring the identity lets later Batch draws use their positions as given.
  glUniformMatrix4fv(s.place, 1, GL_FALSE, kIdentity);
}

}  // namespace gfx::gldraw
#endif
