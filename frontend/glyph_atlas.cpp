/*
 * Rasterises glyphs on demand with SDL2_ttf and packs their alpha into one single-channel texture.
 * Get answers from its cache or, on a miss, renders the glyph, crops it to its ink and copies it
 * in at a pen that fills the buffer row by row. That touches only memory; Texture sends the buffer
 * to GL if it changed, so it has to be called after the glyphs are fetched and before they are
 * drawn. When the buffer is full, Clear empties it and packing starts over.
 */
#include "frontend/glyph_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include "frontend/gl_api.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#ifndef VEXA_FONT_REGULAR
#define VEXA_FONT_REGULAR "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef VEXA_FONT_BOLD
#define VEXA_FONT_BOLD "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace vexa::frontend {

void GlyphAtlas::FontCloser::operator()(_TTF_Font* f) const { TTF_CloseFont(f); }

int GlyphAtlas::ClampSize(float size) {
  // lround has no defined result for NaN or infinity, so those get a fixed size.
  if (!std::isfinite(size)) return 14;
  return std::clamp(static_cast<int>(std::lround(size)), kMinSize, kMaxSize);
}

GlyphAtlas::GlyphAtlas() {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("text: SDL2_ttf does not start: ") + TTF_GetError());
  pixels_.assign(static_cast<size_t>(side_) * side_, 0);
  Font(16, false);  // fails now, with the file name, rather than at the first label
}

GlyphAtlas::~GlyphAtlas() {
  glyphs_.clear();
  // Fonts must be closed while SDL2_ttf is still running, so this comes before TTF_Quit. Deleting
  // the texture needs the GL context current.
  fonts_.clear();
  if (texture_) glDeleteTextures(1, &texture_);
  TTF_Quit();
}

// Opens a font once for each size and weight and keeps it. The pointer stays owned by the cache,
// so callers must not close it.
_TTF_Font* GlyphAtlas::Font(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  const char* path = bold ? VEXA_FONT_BOLD : VEXA_FONT_REGULAR;
  TTF_Font* font = TTF_OpenFont(path, pixelSize);
  if (!font) throw std::runtime_error(std::string("text: cannot open the font ") + path + ": " + TTF_GetError());
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  return fonts_.emplace(key, std::unique_ptr<_TTF_Font, FontCloser>(font)).first->second.get();
}

int GlyphAtlas::LineHeight(int pixelSize, bool bold) { return TTF_FontHeight(Font(pixelSize, bold)); }
int GlyphAtlas::Ascent(int pixelSize, bool bold) { return TTF_FontAscent(Font(pixelSize, bold)); }

// Texture coordinates and Glyph references handed out earlier are void after this; the generation
// number lets holders notice. Open fonts are kept.
void GlyphAtlas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  glyphs_.clear();
  penX_ = penY_ = rowHeight_ = 0;
  dirty_ = true;
  ++generation_;
}

// The reference points into the cache and holds only until a later call has to clear the atlas, so
// copy what must last longer.
const Glyph& GlyphAtlas::Get(char32_t codePoint, int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
  auto key = std::make_tuple(codePoint, pixelSize, bold);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  TTF_Font* font = Font(pixelSize, bold);
  // The key was built from the code point asked for, so a missing character is cached under its
  // own key with the replacement's picture and is not looked up again.
  if (codePoint != U' ' && codePoint != U'\t' && !TTF_GlyphIsProvided32(font, codePoint)) codePoint = 0xFFFD;
  // Rendered as a one-glyph line so the cell is the glyph's advance wide and one line high: laying
  // out text is then adding advances, with every glyph's baseline where the font puts it.
  char text[5] = {};
  // Encodes the code point as UTF-8, with the zeroed array ending the string. The replacement
  // 0xFFFD takes the three-byte branch and becomes EF BF BD.
  if (codePoint < 0x80) {
    text[0] = static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    text[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    text[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    text[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    text[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    text[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    text[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    text[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  // A font that cannot give metrics still moves the pen by half the size, so letters do not pile
  // up.
  if (TTF_GlyphMetrics32(font, codePoint, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = pixelSize / 2;
  g.advance = advance;
  g.height = TTF_FontHeight(font);
  // Blanks are not rendered; they keep only their advance and height.
  SDL_Surface* raw = (codePoint == U' ' || codePoint == U'\t') ? nullptr
                                                                : TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
  if (!raw) {
    g.width = 0;
    return glyphs_.emplace(key, g).first->second;
  }
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!surface) return glyphs_.emplace(key, g).first->second;
  // The limit leaves room for the one-texel gap, so a glyph always fits in an empty atlas and one
  // Clear below is enough.
  const int cellW = std::min(surface->w, side_ - 2), cellH = std::min(surface->h, side_ - 2);
  SDL_LockSurface(surface);
  const auto alphaAt = [&](int x, int y) {
    // The pitch is in bytes and may exceed four times the width, so rows are stepped by it. Alpha
    // is the top byte of an ARGB8888 pixel.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    return static_cast<std::uint8_t>(row[x] >> 24);
  };
  // The inked box, grown by a clear pixel on each side that stays inside the cell, so the
  // filtered edges read the same clear texels the whole cell would.
  int x0 = cellW, y0 = cellH, x1 = -1, y1 = -1;
  for (int y = 0; y < cellH; ++y)
    for (int x = 0; x < cellW; ++x)
      if (alphaAt(x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  g.height = cellH;
  if (x1 < 0) {  // no ink at all: nothing to keep or draw
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    g.width = 0;
    return glyphs_.emplace(key, g).first->second;
  }
  x0 = std::max(0, x0 - 1);
  y0 = std::max(0, y0 - 1);
  x1 = std::min(cellW - 1, x1 + 1);
  y1 = std::min(cellH - 1, y1 + 1);
  // Ink in columns 3 to 9 of a cell 12 wide grows to 2 to 10, so w is 9.
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  // A full row starts the next one below its tallest glyph, plus a texel of gap.
  if (penX_ + w + 1 > side_) {
    penX_ = 0;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + h + 1 > side_) {
    // Clear also returns the pen to the origin, so the copy below starts at the top of an empty
    // buffer.
    Clear();
  }
  for (int y = 0; y < h; ++y) {
    std::uint8_t* out = pixels_.data() + static_cast<size_t>(penY_ + y) * side_ + penX_;
    for (int x = 0; x < w; ++x) out[x] = alphaAt(x0 + x, y0 + y);
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  // The width is the whole cell's while the texture holds only the ink; inkX and inkY say where
  // the ink sits inside the cell.
  g.width = cellW;
  g.inkX = x0;
  g.inkY = y0;
  g.inkWidth = w;
  g.inkHeight = h;
  g.u0 = static_cast<float>(penX_) / side_;
  g.u1 = static_cast<float>(penX_ + w) / side_;
  g.v0 = static_cast<float>(penY_) / side_;
  g.v1 = static_cast<float>(penY_ + h) / side_;
  // The empty texel between neighbours keeps linear filtering from bleeding one glyph into the
  // next.
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  dirty_ = true;
  return glyphs_.emplace(key, g).first->second;
}

// Needs the GL context current. It may leave the atlas bound to the active texture unit, but
// returns without binding when nothing changed.
unsigned GlyphAtlas::Texture() {
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // However many glyphs were added since the last call, they cost one upload of the whole buffer.
  if (dirty_) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are side_ bytes long with no padding; the default alignment of 4 would misread them if
    // the side were not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side_, side_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    dirty_ = false;
  }
  return texture_;
}

}  // namespace vexa::frontend
