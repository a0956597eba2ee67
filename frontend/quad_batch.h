// Batched 2D drawing in pixels (origin bottom-left, as the host's screen points): solid and
// textured quads, glyphs from the atlas, rounded tiles and soft discs drawn by the shader, and
// triangle fans for radial fills. Everything between two state changes (texture, clip, depth) goes
// out as one draw call, so a whole canvas is a few draws. Colours are straight (unpremultiplied).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "frontend/gl_context.h"
#include "frontend/shader_program.h"
#include "host/color.h"
#include "host/vec2.h"

namespace vexa::frontend {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
  bool Contains(host::Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  PixelRect Intersect(const PixelRect& o) const;
};

// Ring: `radius` is the ring's thickness as a fraction of its radius.
enum class QuadStyle : int { Solid = 0, Picture = 1, Glyph = 2, RoundedTile = 3, SoftDisc = 4, Ring = 5 };

struct QuadVertex {
  float x, y, z;
  float u, v;
  std::uint8_t rgba[4];
  float style, radius, w, h;  // style (+16 when desaturated), corner radius and the quad's size in pixels
};

class QuadBatch {
 public:
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  void Begin(PixelSize viewport);
  void End() { Flush(); }
  void Flush();

  // 0 selects the built-in white texture. Only Picture and Glyph quads read the texture, so shapes
  // and text share one draw call.
  void SetTexture(unsigned texture);
  void SetClip(std::optional<PixelRect> clip);
  // Depth-tested quads (billboards in the 3D view) carry their own NDC depth in `z`.
  void SetDepthTest(bool on);
  // Runs before every draw call (the glyph atlas uploads the glyphs rendered since the last one).
  void SetBeforeFlush(std::function<void()> call) { beforeFlush_ = std::move(call); }
  void SetDesaturate(bool on) { desaturate_ = on; }
  void SetAdditive(bool on);

  void Rect(const PixelRect& r, host::Color c, QuadStyle style = QuadStyle::Solid, float radius = 0);
  void TexturedRect(const PixelRect& r, float u0, float v0, float u1, float v1, host::Color c, QuadStyle style,
                    float slant = 0);  // slant: how far the top edge moves right (italic glyphs)
  // Four corners counter-clockwise from the bottom-left, with a depth for each.
  void Quad(const host::Vec2 corners[4], float z, host::Color c, QuadStyle style, float radius, float w, float h);
  // A filled convex fan around `centre` through `rim` (in order).
  void Fan(host::Vec2 centre, const std::vector<host::Vec2>& rim, host::Color c);
  void Line(host::Vec2 a, host::Vec2 b, float width, host::Color c, float z = 0);

  int drawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; }

 private:
  void Push(float x, float y, float z, float u, float v, host::Color c, QuadStyle style, float radius, float w,
            float h);

  // One program per set of styles in a batch (bit k: style k, bit 16: greys), built on first use.
  std::map<unsigned, std::unique_ptr<ShaderProgram>> programs_;
  unsigned styles_ = 0;  // the styles of the quads waiting in `vertices_`
  unsigned vao_ = 0, vbo_ = 0, white_ = 0;
  unsigned texture_ = 0;
  std::optional<PixelRect> clip_;
  bool depth_ = false, desaturate_ = false, additive_ = false;
  PixelSize viewport_;
  std::vector<QuadVertex> vertices_;
  int drawCalls_ = 0;
  std::function<void()> beforeFlush_;
};

}  // namespace vexa::frontend
