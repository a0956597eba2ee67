// Text glyphs rendered once by SDL2_ttf (DejaVu Sans, regular and bold) into one 8-bit atlas
// texture, keyed by code point, pixel size and weight, so every label of a frame draws from one
// texture in a few batched quads. A full atlas is cleared and refilled from the next frame's text.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace vexa::frontend {

struct Glyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates of the inked box, v0 at its top
  int width = 0, height = 0;             // the cell: advance-wide, one line high (0 wide: no ink)
  // The inked part of the cell with a clear pixel round it, from the cell's top-left: only it is
  // kept in the atlas and drawn, so a label shades its letters, not the empty rest of its cells.
  int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
  int advance = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kMinSize = 6;
  static constexpr int kMaxSize = 160;

  // Throws std::runtime_error when SDL2_ttf or the font files are missing.
  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // A glyph the font lacks draws as the font's replacement box, never as nothing at all.
  const Glyph& Get(char32_t codePoint, int pixelSize, bool bold);
  int LineHeight(int pixelSize, bool bold);
  int Ascent(int pixelSize, bool bold);
  // Uploads what was rendered since the last call and answers the GL texture.
  unsigned Texture();
  int side() const { return side_; }
  // The atlas was cleared because it was full: glyph references taken before are stale.
  std::uint64_t generation() const { return generation_; }

  static int ClampSize(float size);

 private:
  struct FontCloser {
    void operator()(_TTF_Font* f) const;
  };
  _TTF_Font* Font(int pixelSize, bool bold);
  void Clear();

  int side_ = 2048;
  std::vector<std::uint8_t> pixels_;
  bool dirty_ = true;
  unsigned texture_ = 0;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;
  std::uint64_t generation_ = 0;
  std::map<std::pair<int, bool>, std::unique_ptr<_TTF_Font, FontCloser>> fonts_;
  std::map<std::tuple<char32_t, int, bool>, Glyph> glyphs_;
};

}  // namespace vexa::frontend
