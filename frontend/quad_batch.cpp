/*
 * Turns shapes into triangles on the CPU and draws them with as few OpenGL calls as state changes
 * allow. The shape methods expand into vertices through Push, which also records the styles used;
 * Flush picks the shader program for that set of styles, uploads the vertices, draws them and
 * empties the list. Setters for state shared by a whole draw flush before they change it, so
 * waiting quads are drawn under the state they were pushed with. Begin must precede a frame's
 * shapes and End must follow them. A GL context has to be current from construction to
 * destruction.
 */
#include "frontend/quad_batch.h"

#include "frontend/gl_api.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vexa::frontend {
namespace {

// Maps pixels to clip space: with a viewport 800 wide, x = 600 becomes 600 / 800 * 2 - 1 = 0.5.
// Because w is 1, `a_pos.z` reaches the depth test as NDC depth without a perspective divide.
const char* kVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec4 a_style;
uniform vec2 u_viewport;
out vec2 v_uv;
out vec4 v_colour;
out vec4 v_style;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  v_style = a_style;
  gl_Position = vec4(a_pos.xy / u_viewport * 2.0 - 1.0, a_pos.z, 1.0);
}
)";

// Rounded tiles and discs are cut by distance in the shader, so placeholders and shadows need no pictures.
// Each style's branch is compiled only into the variants whose batch holds that style: a software
// rasteriser runs every branch of a shader for every pixel, so a batch of particles would otherwise
// pay for two texture reads and a rounded-box distance per pixel.
const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
in vec4 v_style;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() {
  int style = int(v_style.x + 0.5);
#ifdef GREY
  bool desaturate = style >= 16;
  if (desaturate) style -= 16;
#endif
  vec4 c = v_colour;
#ifdef STYLE1
  if (style == 1) c *= texture(u_texture, v_uv);
#endif
#ifdef STYLE2
  if (style == 2) c.a *= texture(u_texture, v_uv).r;
#endif
#ifdef STYLE3
  if (style == 3) {
    vec2 size = v_style.zw;
    vec2 p = (v_uv - 0.5) * size;
    vec2 q = abs(p) - (size * 0.5 - vec2(v_style.y));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_style.y;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
#endif
#ifdef STYLE4
  if (style == 4) {
    float r = length(v_uv - 0.5) * 2.0;
    c.a *= clamp(1.0 - r * r, 0.0, 1.0);
  }
#endif
#ifdef STYLE5
  if (style == 5) {
    float r = length(v_uv - 0.5) * 2.0;
    float edge = 1.0 - v_style.y;
    c.a *= smoothstep(edge - 0.08, edge, r) * (1.0 - smoothstep(0.92, 1.0, r));
  }
#endif
#ifdef GREY
  if (desaturate) {
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = vec3(grey);
  }
#endif
  if (c.a <= 0.002) discard;
  o_colour = c;
}
)";

constexpr unsigned kGreyBit = 1u << 16;

// The defines must come before the body that tests them. Styles 1 and 3 give the mask 0b1010 and
// so STYLE1 and STYLE3; Solid needs no define, as its colour passes through unchanged. A new style
// needs the loop bound raised as well as its own shader branch.
std::string FragmentFor(unsigned styles) {
  std::string defines;
  for (int k = 1; k <= 5; ++k)
    if (styles & (1u << k)) defines += "#define STYLE" + std::to_string(k) + "\n";
  if (styles & kGreyBit) defines += "#define GREY\n";
  return defines + kFragment;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
  const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

QuadBatch::QuadBatch() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0 and undoes the scaling in Byte.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, style)));
  glBindVertexArray(0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; with this single level the texture would be
  // incomplete and would not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  vertices_.reserve(6 * 4096);
}

QuadBatch::~QuadBatch() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &white_);
}

// Discards waiting vertices without drawing them and sets the fields directly, since nothing is
// left to flush. The draw call counter and the before-flush callback survive.
void QuadBatch::Begin(PixelSize viewport) {
  viewport_ = viewport;
  vertices_.clear();
  styles_ = 0;
  texture_ = white_;
  clip_.reset();
  depth_ = false;
  additive_ = false;
  desaturate_ = false;
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  // Runs before the GL state below is set, so the program and texture bindings it changes are
  // replaced before the draw.
  if (beforeFlush_) beforeFlush_();
  std::unique_ptr<ShaderProgram>& slot = programs_[styles_];
  if (!slot) slot = std::make_unique<ShaderProgram>("quad", kVertex, FragmentFor(styles_));
  const ShaderProgram& program = *slot;
  program.Use();
  glUniform2f(program.Uniform("u_viewport"), static_cast<float>(viewport_.width), static_cast<float>(viewport_.height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glUniform1i(program.Uniform("u_texture"), 0);
  glEnable(GL_BLEND);
  if (additive_) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    // Alpha has its own factors so that coverage adds up properly: 0.5 drawn over 0 stores 0.5,
    // where GL_SRC_ALPHA would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  if (depth_) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // Quads are tested against the scene's depth but write none, so they never hide one another and
  // blend in push order.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  if (clip_) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<int>(std::floor(clip_->x)), static_cast<int>(std::floor(clip_->y)),
              static_cast<int>(std::ceil(clip_->w)), static_cast<int>(std::ceil(clip_->h)));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  // Scissor and depth mask also limit glClear, so leaving them set would affect a later clear.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  vertices_.clear();
  styles_ = 0;
  ++drawCalls_;
}

void QuadBatch::SetTexture(unsigned texture) {
  // Replaced before the comparison, so passing 0 while the white texture is current costs no
  // flush.
  if (texture == 0) texture = white_;
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
}

void QuadBatch::SetClip(std::optional<PixelRect> clip) {
  auto same = [](const std::optional<PixelRect>& a, const std::optional<PixelRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
  };
  if (same(clip, clip_)) return;
  Flush();
  clip_ = clip;
}

void QuadBatch::SetDepthTest(bool on) {
  if (on == depth_) return;
  Flush();
  depth_ = on;
}

void QuadBatch::SetAdditive(bool on) {
  if (on == additive_) return;
  Flush();
  additive_ = on;
}

// The grey flag travels in each vertex, which lets grey and coloured quads share a draw: a
// desaturated Picture stores 1 + 16 = 17, and the shader takes the 16 off again.
void QuadBatch::Push(float x, float y, float z, float u, float v, host::Color c, QuadStyle style, float radius,
                     float w, float h) {
  QuadVertex q{x, y, z, u, v, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)},
               static_cast<float>(static_cast<int>(style) + (desaturate_ ? 16 : 0)), radius, w, h};
  vertices_.push_back(q);
  styles_ |= (1u << static_cast<int>(style)) | (desaturate_ ? kGreyBit : 0u);
}

void QuadBatch::TexturedRect(const PixelRect& r, float u0, float v0, float u1, float v1, host::Color c,
                             QuadStyle style, float slant) {
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  Push(x0, y0, 0, u0, v0, c, style, 0, r.w, r.h);
  Push(x1, y0, 0, u1, v0, c, style, 0, r.w, r.h);
  Push(x1 + slant, y1, 0, u1, v1, c, style, 0, r.w, r.h);
  Push(x0, y0, 0, u0, v0, c, style, 0, r.w, r.h);
  Push(x1 + slant, y1, 0, u1, v1, c, style, 0, r.w, r.h);
  Push(x0 + slant, y1, 0, u0, v1, c, style, 0, r.w, r.h);
}

void QuadBatch::Rect(const PixelRect& r, host::Color c, QuadStyle style, float radius) {
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  // Caps the radius at half the shorter side: a 40 x 20 tile asked for 30 gets 10 and becomes a
  // pill. Ring's radius is a fraction, so it is left alone.
  if (style == QuadStyle::RoundedTile) radius = std::min(radius, std::min(r.w, r.h) * 0.5f);
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  Push(x0, y0, 0, 0, 0, c, style, radius, r.w, r.h);
  Push(x1, y0, 0, 1, 0, c, style, radius, r.w, r.h);
  Push(x1, y1, 0, 1, 1, c, style, radius, r.w, r.h);
  Push(x0, y0, 0, 0, 0, c, style, radius, r.w, r.h);
  Push(x1, y1, 0, 1, 1, c, style, radius, r.w, r.h);
  Push(x0, y1, 0, 0, 1, c, style, radius, r.w, r.h);
}

void QuadBatch::Quad(const host::Vec2 k[4], float z, host::Color c, QuadStyle style, float radius, float w, float h) {
  if (c.a <= 0) return;
  Push(k[0].x, k[0].y, z, 0, 0, c, style, radius, w, h);
  Push(k[1].x, k[1].y, z, 1, 0, c, style, radius, w, h);
  Push(k[2].x, k[2].y, z, 1, 1, c, style, radius, w, h);
  Push(k[0].x, k[0].y, z, 0, 0, c, style, radius, w, h);
  Push(k[2].x, k[2].y, z, 1, 1, c, style, radius, w, h);
  Push(k[3].x, k[3].y, z, 0, 1, c, style, radius, w, h);
}

// Makes one triangle per neighbouring pair of rim points, so 5 points give 4 triangles. The rim
// isn't closed; a full disc must repeat its first point at the end.
void QuadBatch::Fan(host::Vec2 centre, const std::vector<host::Vec2>& rim, host::Color c) {
  if (rim.size() < 2 || c.a <= 0) return;
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    Push(centre.x, centre.y, 0, 0, 0, c, QuadStyle::Solid, 0, 1, 1);
    Push(rim[i].x, rim[i].y, 0, 0, 0, c, QuadStyle::Solid, 0, 1, 1);
    Push(rim[i + 1].x, rim[i + 1].y, 0, 0, 0, c, QuadStyle::Solid, 0, 1, 1);
  }
}

void QuadBatch::Line(host::Vec2 a, host::Vec2 b, float width, host::Color c, float z) {
  host::Vec2 d = b - a;
  const float len = d.magnitude();
  // Also keeps the division by `len` below away from zero.
  if (len <= 1e-4f || c.a <= 0) return;
  // The normal is half the width long: for d = (10, 0) and width 4 it is (0, 2), so the corners
  // lie 2 pixels either side of the line.
  host::Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
  const host::Vec2 k[4] = {a - n, b - n, b + n, a + n};
  Quad(k, z, c, QuadStyle::Solid, 0, len, width);
}

}  // namespace vexa::frontend
